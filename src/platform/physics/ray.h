#pragma once
// What a ray cast reports. Cameras turn a screen point into a Ray
// (platform/core/ray.h); the physics world casts it.

#include "platform/core/math.h"
#include "platform/core/ray.h"

namespace eng {

class Collider;

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};             // unit surface normal, facing the ray's origin
  float distance = 0.0f;         // from the ray's origin to point
  Collider* collider = nullptr;  // valid until colliders change (the end of the frame at the latest)
};

}  // namespace eng
