#pragma once
// One segment of a centripetal Catmull-Rom curve (alpha 0.5), held as a cubic
// polynomial in u in [0, 1] from p1 (u = 0) to p2 (u = 1).
//
// Centripetal knot spacing (the square root of the chord length) is what
// keeps the curve free of cusps and self-intersecting loops where the track
// turns sharply or its points are unevenly spaced; uniform Catmull-Rom
// overshoots there.

#include "platform/core/math.h"

namespace eng {

struct CubicSegment {
  // position(u) = c0 + u (c1 + u (c2 + u c3))
  Vec3 c0{0.0f}, c1{0.0f}, c2{0.0f}, c3{0.0f};

  Vec3 Position(float u) const { return c0 + u * (c1 + u * (c2 + u * c3)); }
  // d position / du: not unit length.
  Vec3 Derivative(float u) const { return c1 + u * (2.0f * c2 + u * 3.0f * c3); }
};

// The segment between p1 and p2, shaped by their neighbours p0 and p3.
CubicSegment CentripetalSegment(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3);

}  // namespace eng
