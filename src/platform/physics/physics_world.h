#pragma once
// The scene's collision world (Bullet, collision detection only: nothing
// here integrates forces). Colliders add and remove themselves as they are
// switched on and off; their poses are read from the transforms lazily,
// before each query and at each fixed step. Only colliders whose transform
// changed since are looked at (each collider watches its transform), so the
// work follows what moves, not the size of the level.
//
// Triggers: overlaps with trigger volumes are found when something moves -
// a character controller during Move (swept along its path), any other
// collider whose transform changed, tested at the fixed step (swept from
// its pose at the previous step) - and each controller's pose is tested
// at every fixed step too. Entries found during a frame's Update are sent at
// the next frame's first fixed step, or, if that frame has none, right after
// its fixed-step phase (EarlyUpdate), so they always arrive before the next
// Update. Those found inside a fixed step are sent at its end.
//
// Get it with scene.GetSystem<PhysicsWorld>().

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/layers.h"
#include "platform/core/scene_system.h"
#include "platform/physics/ray.h"
#include "platform/physics/trigger_tracker.h"

class btCollisionWorld;
class btConvexShape;
class btTransform;

namespace eng {

class Collider;
class Scene;

// Every layer but "Ignore Raycast".
constexpr LayerMask kDefaultRaycastLayers = ~(LayerMask{1} << 2);

class PhysicsWorld : public SceneSystem {
public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Nearest hit within maxDistance on a collider whose object's layer is in
  // mask; trigger volumes are hit too. A ray starting inside a shape does
  // not hit that shape.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask, RaycastHit& out);
  bool Raycast(const Ray& ray, float maxDistance, LayerMask mask, RaycastHit& out) {
    return Raycast(ray.origin, ray.direction, maxDistance, mask, out);
  }

  // Brings every shape up to date with its transform and its authored shape
  // parameters. Queries and steps bring those that moved up to date
  // themselves; this is only needed after changing a collider's size or
  // centre without moving it.
  void SyncTransforms();
  // Every collider in the world, in no particular order.
  const std::vector<Collider*>& Colliders() const { return colliders_; }
  TriggerTracker& Triggers() { return triggers_; }

  void FixedStep(Scene& scene, float dt) override;
  void EarlyUpdate(Scene& scene) override;

  // ---- used by the colliders
  void Add(Collider& c);
  void Remove(Collider& c);
  void Sync(Collider& c);
  void Queue(Collider& c);  // its transform changed: resync before the next query
  void SyncMoved();         // resyncs the queued colliders
  btCollisionWorld& BulletWorld();
  // Trigger test of mover: swept with `shape` through the poses of `path`
  // (in order; skipped for a null shape), then at its current pose.
  void TestTriggers(Collider& mover, const btConvexShape* shape, std::span<const btTransform> path);

private:
  struct Bullet;
  struct Scratch;
  static void Unlist(std::vector<Collider*>& list, const Collider& c);

  std::unique_ptr<Bullet> bullet_;
  std::unique_ptr<Scratch> scratch_;   // result buffers reused by every query
  std::vector<Collider*> colliders_;   // every collider; ColliderBody::index is its place
  std::vector<Collider*> queued_;      // transform changed since the last sync
  std::vector<Collider*> moved_;       // moved since the last fixed step
  std::vector<Collider*> fresh_;       // added since the last fixed step
  std::vector<Collider*> everyStep_;   // tested at every fixed step (character controllers)
  std::vector<Collider*> stepOrder_;   // the fixed step's tests, in order of entry
  TriggerTracker triggers_;
  std::uint64_t nextSerial_ = 0;
};

}  // namespace eng
