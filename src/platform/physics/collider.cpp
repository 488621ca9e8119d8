/*
 * Ties a collider's presence in the physics world to its component being enabled; a transform
 * change in between only queues a resync.
 */
#include "platform/physics/collider.h"

#include "platform/core/scene.h"
#include "platform/physics/collider_body.h"
#include "platform/physics/physics_world.h"

namespace eng {

Collider::Collider() = default;

Collider::~Collider() {
  // OnDisable normally took it out already; this covers a world torn down oddly.
  if (body_ && body_->world) body_->world->Remove(*this);
}

std::uint64_t Collider::Serial() const { return body_ ? body_->serial : 0; }

void Collider::OnEnable() { GetScene().GetSystem<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
  if (body_ && body_->world) body_->world->Remove(*this);
  // Remove already resets body_; this frees it when the world was destroyed first and nulled the
  // body's world pointer.
  body_.reset();
}

void Collider::TransformChanged() {
  if (body_ && body_->world) body_->world->Queue(*this);
}

void Collider::ShapePose(Vec3& position, Quat& rotation) const {
  const Transform& t = GetTransform();
  rotation = t.Rotation();
  // Scale applies before rotation: centre (1, 0, 0) at scale 2 lies 2 units along the turned x
  // axis.
  position = t.Position() + rotation * (t.LossyScale() * Center());
}

}  // namespace eng
