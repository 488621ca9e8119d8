#pragma once
// Moved to foundation/, where the folders below the session can see it; kept
// so that includes of the old path still build.

#include "foundation/game_state.h"
