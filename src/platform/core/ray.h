#pragma once
// A half-line from an origin along a direction: what cameras shoot through a
// screen point and what ray casts test.

#include "platform/core/math.h"

namespace eng {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // need not be unit length; casts normalise it

  Ray() = default;
  Ray(const Vec3& o, const Vec3& d) : origin(o), direction(d) {}
  // The point `distance` units along the (normalised) direction.
  Vec3 GetPoint(float distance) const {
    const float len = glm::length(direction);
    return len > 0.0f ? origin + direction * (distance / len) : origin;
  }
};

}  // namespace eng
