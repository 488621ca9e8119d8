/*
 * Evaluates Bezier curves at evenly spaced values of t and collects the points in order. The path
 * builders differ only in the number of control points they pass to the matching evaluator.
 */
#include "foundation/bezier.h"

using eng::Vec3;

// The weights sum to 1: at t = 0.5 they are 0.25, 0.5 and 0.25.
Vec3 Bezier::Bezier2(const Vec3& p0, const Vec3& p1, const Vec3& end, float t) {
  const float u = 1.0f - t;
  return u * u * p0 + 2.0f * t * u * p1 + t * t * end;
}

Vec3 Bezier::Bezier3(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& end, float t) {
  const float u = 1.0f - t;
  return u * u * u * p0 + 3.0f * t * u * u * p1 + 3.0f * t * t * u * p2 + t * t * t * end;
}

std::vector<Vec3> Bezier::Bezier2Path(const Vec3& startPos, const Vec3& controlPos, const Vec3& endPos) {
  std::vector<Vec3> path(static_cast<size_t>(pointCount));
  // k starts at 1 and is stored at k - 1, so k = 15 fills the last slot with t = 1, which is the
  // end point itself.
  for (int k = 1; static_cast<float>(k) <= pointCount; ++k)
    path[static_cast<size_t>(k - 1)] = Bezier2(startPos, controlPos, endPos, static_cast<float>(k) / pointCount);
  return path;
}

std::vector<Vec3> Bezier::Bezier3Path(const Vec3& startPos, const Vec3& controlPos1, const Vec3& controlPos2,
                                      const Vec3& endPos) {
  std::vector<Vec3> path(static_cast<size_t>(pointCount));
  for (int k = 1; static_cast<float>(k) <= pointCount; ++k)
    path[static_cast<size_t>(k - 1)] =
        Bezier3(startPos, controlPos1, controlPos2, endPos, static_cast<float>(k) / pointCount);
  return path;
}
