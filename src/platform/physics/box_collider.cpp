#include "platform/physics/box_collider.h"

#include <algorithm>

#include "platform/physics/bt_convert.h"
#include "platform/physics/collider_body.h"

namespace eng {

ShapeKey BoxCollider::Key() const { return {size.x, size.y, size.z, center.x, center.y, center.z}; }

ColliderShape BoxCollider::CreateShape(const Vec3& scale) const {
  // Bullet keeps a box's margin inside its extents; a thin box gets a margin
  // that fits, so its outer size stays exact.
  const Vec3 half = glm::max(glm::abs(size * scale) * 0.5f, Vec3(1e-4f));
  auto box = std::make_unique<btBoxShape>(bt::ToBt(half));
  box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
  ColliderShape out;
  out.shape = std::move(box);
  return out;
}

}  // namespace eng
