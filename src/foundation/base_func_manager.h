#pragma once
// Marker base of the function managers (audio, saved data, pools, vibration)
// that the FuncManager registry collects and hands out by type.

#include "foundation/base_behaviour.h"

class BaseFuncManager : public BaseBehaviour {};
