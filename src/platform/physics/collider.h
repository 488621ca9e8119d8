#pragma once
// Base of every collider. A collider is in the physics world while its
// component is active and enabled: OnEnable adds it, OnDisable (which also
// runs before destruction) takes it out. The world reads the transform
// lazily, so moving an object needs no call into physics.
//
// Subclasses describe their shape: a key of authored parameters (a change
// rebuilds the shape when the object next moves, or at an explicit
// PhysicsWorld::SyncTransforms), the Bullet shape built for a given
// world scale, and where the shape sits relative to the object.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace eng {

struct ColliderShape;  // Bullet shape and the data it points into (collider_body.h)
struct ColliderBody;   // what the world keeps per collider (collider_body.h)
class PhysicsWorld;

// Authored shape parameters in a fixed array, compared at every sync.
using ShapeKey = std::array<float, 8>;

class Collider : public Component, private TransformWatcher {
public:
  // Trigger volumes do not block; they report overlaps through OnTriggerEnter.
  bool isTrigger = false;

  Collider();
  ~Collider() override;

  GameObject& AttachedObject() const { return GetGameObject(); }
  // Active, enabled and therefore seen by queries, moves and triggers.
  bool InWorld() const { return body_ != nullptr; }
  // Changes each time the collider enters the world; 0 while outside.
  std::uint64_t Serial() const;

  void OnEnable() override;
  void OnDisable() override;

  // ---- used by the physics world
  virtual ShapeKey Key() const = 0;
  // The shape with the object's lossy scale baked in (Bullet poses carry no scale).
  virtual ColliderShape CreateShape(const Vec3& scale) const = 0;
  // World pose of the shape's origin. Default: the object's pose moved by the
  // scaled, rotated centre.
  virtual void ShapePose(Vec3& position, Quat& rotation) const;
  virtual Vec3 Center() const { return Vec3(0.0f); }
  // Bodies that move themselves (character controllers) have their overlaps
  // tested at every fixed step; other colliders only when they moved.
  virtual bool TestedEveryStep() const { return false; }
  ColliderBody* Body() const { return body_.get(); }

private:
  friend class PhysicsWorld;
  void TransformChanged() override;  // queues a resync in the world
  std::unique_ptr<ColliderBody> body_;
};

}  // namespace eng
