#pragma once
// A sphere of `radius` around `center` (local space). Scaled by the largest
// axis of the object's lossy scale, so it stays a sphere.

#include "platform/core/reflect_fwd.h"
#include "platform/physics/collider.h"

namespace eng {

class SphereCollider : public Collider {
public:
  float radius = 0.5f;
  Vec3 center{0.0f};

  static void Reflect(TypeBuilder<SphereCollider>& t);

  ShapeKey Key() const override;
  ColliderShape CreateShape(const Vec3& scale) const override;
  Vec3 Center() const override { return center; }
};

}  // namespace eng
