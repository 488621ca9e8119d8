#pragma once
// Moved to platform/core/registry.h (reflection sits at the bottom of the engine);
// this name stays so that includes written against it still build.
#include "platform/core/registry.h"
