#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/bt_convert.h"
#include "platform/physics/collider_body.h"

namespace eng {

// Collision detection only. The broadphase keeps no pair list: every query
// walks its trees directly, so static overlaps cost nothing.
struct PhysicsWorld::Bullet {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btNullPairCache pairs;
  btDbvtBroadphase broadphase{&pairs};
  btCollisionWorld world{&dispatcher, &broadphase, &config};
};

namespace {

constexpr float kMaxRayLength = 1.0e5f;  // longer rays lose precision for nothing

btTransform PoseOf(const Collider& c) {
  Vec3 p;
  Quat q;
  c.ShapePose(p, q);
  return bt::Pose(p, q);
}

// An object scaled to nothing (a picked-up coin hides that way) has no
// shape left: nothing hits it and it overlaps nothing.
ColliderShape ShapeFor(const Collider& c, const Vec3& scale) {
  if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f || std::fabs(scale.z) < 1e-6f) {
    ColliderShape none;
    none.shape = std::make_unique<btEmptyShape>();
    return none;
  }
  return c.CreateShape(scale);
}

Collider* ColliderOfProxy(const btBroadphaseProxy* proxy) {
  return ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// A pair can trigger when one side is a trigger; parts of one object never do.
bool CanTrigger(const Collider& mover, const Collider* other) {
  return other && other != &mover && other->InWorld() && &other->GetGameObject() != &mover.GetGameObject() &&
         (mover.isTrigger || other->isTrigger);
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, LayerMask m)
      : ClosestRayResultCallback(from, to), mask(m) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Collider* c = ColliderOfProxy(proxy);
    return c && c->InWorld() && (mask & layers::Bit(c->GetGameObject().Layer())) != 0;
  }
  LayerMask mask;
};

// Every trigger pair along one sweep, each once at its first fraction.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  explicit SweepCollector(const Collider& m) : mover(m) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return CanTrigger(mover, ColliderOfProxy(proxy)); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    Collider* c = ColliderOf(r.m_hitCollisionObject);
    auto it = std::find_if(hits.begin(), hits.end(), [c](const auto& h) { return h.second == c; });
    if (it == hits.end())
      hits.emplace_back(r.m_hitFraction, c);
    else
      it->first = std::min(it->first, r.m_hitFraction);
    return m_closestHitFraction;  // keep collecting
  }
  const Collider& mover;
  std::vector<std::pair<btScalar, Collider*>> hits;
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  explicit OverlapCollector(const Collider& m) : mover(m) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return CanTrigger(mover, ColliderOfProxy(proxy)); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() > 0.0f) return 0;
    Collider* other = ColliderOf(a->getCollisionObject());
    if (other == &mover) other = ColliderOf(b->getCollisionObject());
    if (other && std::find(hits.begin(), hits.end(), other) == hits.end()) hits.push_back(other);
    return 0;
  }
  const Collider& mover;
  std::vector<Collider*> hits;
};

}  // namespace

PhysicsWorld::PhysicsWorld(Scene&) : bullet_(std::make_unique<Bullet>()) {}

PhysicsWorld::~PhysicsWorld() {
  for (Collider* c : colliders_) {
    bullet_->world.removeCollisionObject(&c->body_->object);
    c->body_->world = nullptr;
  }
}

btCollisionWorld& PhysicsWorld::BulletWorld() { return bullet_->world; }

void PhysicsWorld::Add(Collider& c) {
  if (c.body_) return;
  auto body = std::make_unique<ColliderBody>();
  const Transform& t = c.GetTransform();
  body->shapeScale = t.LossyScale();
  body->key = c.Key();
  body->shape = ShapeFor(c, body->shapeScale);
  body->syncedMatrix = t.LocalToWorldMatrix();
  body->object.setCollisionShape(body->shape.shape.get());
  body->object.setUserPointer(&c);
  body->object.setWorldTransform(PoseOf(c));
  body->stepPose = body->object.getWorldTransform();
  body->serial = ++nextSerial_;
  body->world = this;
  bullet_->world.addCollisionObject(&body->object);
  c.body_ = std::move(body);
  colliders_.push_back(&c);
}

void PhysicsWorld::Remove(Collider& c) {
  if (!c.body_ || c.body_->world != this) return;
  triggers_.Forget(c);
  bullet_->world.removeCollisionObject(&c.body_->object);
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
  c.body_.reset();
}

void PhysicsWorld::Sync(Collider& c) {
  ColliderBody& b = *c.body_;
  const Transform& t = c.GetTransform();
  const Mat4& m = t.LocalToWorldMatrix();
  const Vec3 scale = t.LossyScale();
  const ShapeKey key = c.Key();
  const bool reshape = key != b.key || scale != b.shapeScale;
  const bool moved = m != b.syncedMatrix;
  if (!reshape && !moved) return;
  if (reshape) {
    ColliderShape fresh = ShapeFor(c, scale);  // may throw: leave the old shape in place
    bullet_->world.removeCollisionObject(&b.object);
    b.object.setCollisionShape(fresh.shape.get());
    b.shape = std::move(fresh);
    b.key = key;
    b.shapeScale = scale;
    b.object.setWorldTransform(PoseOf(c));
    bullet_->world.addCollisionObject(&b.object);
  } else {
    b.object.setWorldTransform(PoseOf(c));
    bullet_->world.updateSingleAabb(&b.object);
  }
  b.syncedMatrix = m;
  b.moved = b.moved || moved;
}

void PhysicsWorld::SyncTransforms() {
  for (size_t i = 0; i < colliders_.size(); ++i) Sync(*colliders_[i]);
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                           RaycastHit& out) {
  const float len = glm::length(direction);
  if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
  SyncTransforms();
  const float reach = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = bt::ToBt(origin);
  const btVector3 to = bt::ToBt(origin + direction * (reach / len));
  RayCallback cb(from, to, mask);
  bullet_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  out.distance = cb.m_closestHitFraction * reach;
  out.point = origin + direction * (out.distance / len);
  const Vec3 n = bt::FromBt(cb.m_hitNormalWorld);
  out.normal = glm::length(n) > 0.0f ? glm::normalize(n) : Vec3(0.0f);
  out.collider = ColliderOf(cb.m_collisionObject);
  return true;
}

void PhysicsWorld::TestTriggers(Collider& mover, const btConvexShape* shape, const std::vector<btTransform>& path) {
  if (!mover.InWorld()) return;
  // Along the path: entries in the order they were crossed (ties by entry order).
  if (shape) {
    for (size_t i = 1; i < path.size(); ++i) {
      if ((path[i].getOrigin() - path[i - 1].getOrigin()).length2() < 1e-12f &&
          path[i].getRotation() == path[i - 1].getRotation())
        continue;
      SweepCollector sweep(mover);
      bullet_->world.convexSweepTest(shape, path[i - 1], path[i], sweep);
      std::sort(sweep.hits.begin(), sweep.hits.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->Serial() < b.second->Serial();
      });
      for (const auto& hit : sweep.hits) triggers_.Touch(mover, *hit.second);
    }
  }
  // At the final pose: what still overlaps stays inside, the rest has left.
  OverlapCollector overlap(mover);
  bullet_->world.contactTest(&mover.body_->object, overlap);
  std::sort(overlap.hits.begin(), overlap.hits.end(),
            [](const Collider* a, const Collider* b) { return a->Serial() < b->Serial(); });
  for (Collider* other : overlap.hits) triggers_.Touch(mover, *other);
  triggers_.Retain(mover, overlap.hits);
}

void PhysicsWorld::FixedStep(Scene&, float) {
  SyncTransforms();
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider& c = *colliders_[i];
    ColliderBody& b = *c.body_;
    if (c.TestedEveryStep()) {
      TestTriggers(c, nullptr, {});
    } else if (b.moved) {
      const btCollisionShape* shape = b.shape.shape.get();
      const auto* convex = shape->isConvex() ? static_cast<const btConvexShape*>(shape) : nullptr;
      TestTriggers(c, convex, {b.stepPose, b.object.getWorldTransform()});
    }
  }
  for (Collider* c : colliders_) {
    c->body_->moved = false;
    c->body_->stepPose = c->body_->object.getWorldTransform();
  }
  triggers_.Dispatch();
}

void PhysicsWorld::EarlyUpdate(Scene&) { triggers_.Dispatch(); }

}  // namespace eng
