/*
 * Describes a sphere to the physics world; the key includes the centre, which affects only the
 * pose, so that Sync notices when it changes.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider_body.h"

namespace eng {

ShapeKey SphereCollider::Key() const { return {radius, center.x, center.y, center.z}; }

ColliderShape SphereCollider::CreateShape(const Vec3& scale) const {
  const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  ColliderShape out;
  // Radius 0.5 at scale (1, -3, 2) gives 1.5; a zero radius becomes 0.0001.
  out.shape = std::make_unique<btSphereShape>(std::max(1e-4f, std::fabs(radius) * s));
  return out;
}

}  // namespace eng
