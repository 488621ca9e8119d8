#pragma once
// Samples quadratic and cubic Bezier curves into the waypoints of a path
// tween: points at t = 1/15, 2/15, ..., 1 (the start point is left out,
// since the tween starts from where its target already is).

#include <vector>

#include "platform/core/math.h"

class Bezier {
public:
  static constexpr float pointCount = 15.0f;

  static std::vector<eng::Vec3> Bezier2Path(const eng::Vec3& startPos, const eng::Vec3& controlPos, const eng::Vec3& endPos);
  static std::vector<eng::Vec3> Bezier3Path(const eng::Vec3& startPos, const eng::Vec3& controlPos1,
                                            const eng::Vec3& controlPos2, const eng::Vec3& endPos);

private:
  static eng::Vec3 Bezier2(const eng::Vec3& startPos, const eng::Vec3& controlPos, const eng::Vec3& endPos, float t);
  static eng::Vec3 Bezier3(const eng::Vec3& startPos, const eng::Vec3& controlPos1, const eng::Vec3& controlPos2,
                           const eng::Vec3& endPos, float t);
};
