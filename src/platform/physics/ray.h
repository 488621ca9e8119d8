#pragma once
// A ray in world space and what a ray cast reports. Cameras turn a screen
// point into a Ray; the physics world casts it.

#include "platform/core/math.h"

namespace eng {

class Collider;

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

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};         // unit surface normal, facing the ray's origin
  float distance = 0.0f;     // from the ray's origin to point
  Collider* collider = nullptr;  // valid until colliders change (the end of the frame at the latest)
};

}  // namespace eng
