#pragma once
// The six planes of a view-projection's clip box, each (normal, distance)
// with the normal pointing inside, for culling spheres and boxes.

#include "platform/core/math.h"

namespace eng {

struct Frustum {
  Vec4 planes[6];

  // OpenGL clip conventions (-w..w on every axis).
  static Frustum FromViewProjection(const Mat4& viewProjection);
  bool SphereVisible(const Vec3& center, float radius) const;
  // An axis-aligned box, tested by its corner farthest along each plane.
  bool BoxVisible(const Vec3& min, const Vec3& max) const;
};

}  // namespace eng
