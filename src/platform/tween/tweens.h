#pragma once
// Everything a game script needs for tweens: handles, eases, sequences, the
// transform and value builders, and the system.

#include "platform/tween/ease.h"
#include "platform/tween/sequence.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/value_tweens.h"
