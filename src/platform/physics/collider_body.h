#pragma once
// Bullet-side state of a collider while it is in the world. Internal to the
// physics folder.

#include <cstdint>
#include <memory>

#include <btBulletCollisionCommon.h>

#include "platform/core/math.h"
#include "platform/physics/collider.h"

namespace eng {

// The one shape of every collider scaled to nothing (a picked-up coin hides
// that way): shared, so that hiding takes no new Bullet shape. Never freed.
btCollisionShape& NothingShape();

// Deletes a shape unless it is the shared one; converts from the default
// deleter, so that std::make_unique's shapes can be assigned as they are.
struct ShapeDeleter {
  ShapeDeleter() = default;
  template <class T>
  ShapeDeleter(std::default_delete<T>) {}
  void operator()(btCollisionShape* shape) const {
    if (shape != &NothingShape()) delete shape;
  }
};

struct ColliderShape {
  // Triangle data a mesh shape points into; declared first so that it
  // outlives the shape.
  std::unique_ptr<btStridingMeshInterface> mesh;
  std::unique_ptr<btCollisionShape, ShapeDeleter> shape;
};

struct ColliderBody {
  PhysicsWorld* world = nullptr;
  btCollisionObject object;  // user pointer: the Collider
  ColliderShape shape;
  ShapeKey key{};
  Vec3 shapeScale{1.0f};      // lossy scale the shape was built for
  Mat4 syncedMatrix{1.0f};    // object matrix at the last sync
  btTransform stepPose;       // pose at the last trigger test of a fixed step
  bool testLater = false;     // in this fixed step's order, not tested yet
  std::uint64_t serial = 0;
  size_t index = 0;           // in the world's collider list
  bool queued = false;        // in the world's list of transforms to resync
  bool moved = false;         // transform changed since the last fixed step (in its moved list)
  bool fresh = true;          // added since the last fixed step (in its fresh list): placed, not moved
};

inline Collider* ColliderOf(const btCollisionObject* o) {
  return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

}  // namespace eng
