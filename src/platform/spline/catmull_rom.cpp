#include "platform/spline/catmull_rom.h"

#include <cmath>

namespace eng {

namespace {
// Knot interval of the centripetal parametrisation: |b - a| ^ 0.5. Kept above
// zero so that coincident points divide nothing by zero; the chord over such
// an interval is then (almost) zero too, so its term vanishes.
float KnotInterval(const Vec3& a, const Vec3& b) {
  const float t = std::sqrt(glm::length(b - a));
  return t < 1e-6f ? 1e-6f : t;
}
}  // namespace

CubicSegment CentripetalSegment(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) {
  const float t01 = KnotInterval(p0, p1);
  const float t12 = KnotInterval(p1, p2);
  const float t23 = KnotInterval(p2, p3);

  // Tangents of the non-uniform Catmull-Rom at p1 and p2, rescaled from knot
  // time to the segment's own u in [0, 1] (hence the factor t12).
  const Vec3 m1 = t12 * ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12) + (p2 - p1) / t12);
  const Vec3 m2 = t12 * ((p2 - p1) / t12 - (p3 - p1) / (t12 + t23) + (p3 - p2) / t23);

  // Cubic Hermite (p1, m1) -> (p2, m2) in power form.
  CubicSegment s;
  s.c0 = p1;
  s.c1 = m1;
  s.c2 = 3.0f * (p2 - p1) - 2.0f * m1 - m2;
  s.c3 = 2.0f * (p1 - p2) + m1 + m2;
  return s;
}

}  // namespace eng
