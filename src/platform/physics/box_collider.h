#pragma once
// An oriented box: `size` along the object's local axes, centred on `center`
// (local space). Scaled by the object's lossy scale per axis.

#include "platform/core/reflect_fwd.h"
#include "platform/physics/collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
  Vec3 size{1.0f};
  Vec3 center{0.0f};

  static void Reflect(TypeBuilder<BoxCollider>& t);

  ShapeKey Key() const override;
  ColliderShape CreateShape(const Vec3& scale) const override;
  Vec3 Center() const override { return center; }
};

}  // namespace eng
