#pragma once
// The part of the screen where the sky shows above the horizon. Below the
// horizon the sky's gradient is the horizon colour itself, which is what
// the frame is cleared to, so only this part needs the sky drawn: under a
// camera looking down at the ground that is nothing at all, and a
// screen-wide sky pass would still depth-test every (multisampled) pixel.

#include "platform/core/math.h"

namespace eng {

// The screen square (-1..1 in normalised device coordinates) cut to where a
// view ray from `cameraPos` through the far plane of `inverseViewProj`
// points upwards, as a convex polygon in order: returns its corners
// written to `corners` (0 when no sky shows, else 3 to 5).
int SkyRegion(const Mat4& inverseViewProj, const Vec3& cameraPos, Vec2 corners[5]);

}  // namespace eng
