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

btCollisionShape& NothingShape() {
  static btEmptyShape* const nothing = new btEmptyShape();  // Bullet never changes an empty shape
  return *nothing;
}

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
    none.shape.reset(&NothingShape());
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
using SweepHits = std::vector<std::pair<btScalar, Collider*>>;

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  SweepCollector(const Collider& m, SweepHits& h) : mover(m), hits(h) { hits.clear(); }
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
  SweepHits& hits;
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const Collider& m, std::vector<Collider*>& h) : mover(m), hits(h) { hits.clear(); }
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
  std::vector<Collider*>& hits;
};

bool BySerial(const Collider* a, const Collider* b) { return a->Serial() < b->Serial(); }

}  // namespace

// Kept between queries so that a steady frame allocates nothing.
struct PhysicsWorld::Scratch {
  SweepHits sweep;
  std::vector<Collider*> overlap;
};

PhysicsWorld::PhysicsWorld(Scene&) : bullet_(std::make_unique<Bullet>()), scratch_(std::make_unique<Scratch>()) {}

PhysicsWorld::~PhysicsWorld() {
  for (Collider* c : colliders_) {
    bullet_->world.removeCollisionObject(&c->body_->object);
    c->GetTransform().RemoveWatcher(*c);
    c->body_->world = nullptr;
  }
}

void PhysicsWorld::Unlist(std::vector<Collider*>& list, const Collider& c) {
  list.erase(std::remove(list.begin(), list.end(), &c), list.end());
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
  fresh_.push_back(&c);
  body->world = this;
  body->index = colliders_.size();
  bullet_->world.addCollisionObject(&body->object);
  c.body_ = std::move(body);
  colliders_.push_back(&c);
  if (c.TestedEveryStep()) everyStep_.push_back(&c);
  c.GetTransform().AddWatcher(c);
  // Fields are often set right after the component is added: the next
  // query or step looks at this one once more.
  Queue(c);
}

void PhysicsWorld::Remove(Collider& c) {
  if (!c.body_ || c.body_->world != this) return;
  ColliderBody& b = *c.body_;
  triggers_.Forget(c);
  bullet_->world.removeCollisionObject(&b.object);
  c.GetTransform().RemoveWatcher(c);
  // The last collider takes the place of the one leaving.
  Collider* last = colliders_.back();
  colliders_[b.index] = last;
  last->body_->index = b.index;
  colliders_.pop_back();
  if (b.queued) Unlist(queued_, c);
  if (b.moved) Unlist(moved_, c);
  if (b.fresh) Unlist(fresh_, c);
  if (c.TestedEveryStep()) Unlist(everyStep_, c);
  c.body_.reset();
}

void PhysicsWorld::Queue(Collider& c) {
  ColliderBody& b = *c.body_;
  if (b.queued) return;
  b.queued = true;
  queued_.push_back(&c);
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
    // The broadphase entry stays (taking it out and back would allocate a
    // new one); only the pairs made for the old shape go, before it does.
    b.object.setCollisionShape(fresh.shape.get());
    if (btBroadphaseProxy* proxy = b.object.getBroadphaseHandle())
      bullet_->world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy,
                                                                                    bullet_->world.getDispatcher());
    b.shape = std::move(fresh);
    b.key = key;
    b.shapeScale = scale;
    b.object.setWorldTransform(PoseOf(c));
    bullet_->world.updateSingleAabb(&b.object);
  } else {
    b.object.setWorldTransform(PoseOf(c));
    bullet_->world.updateSingleAabb(&b.object);
  }
  b.syncedMatrix = m;
  if (moved && !b.moved) {
    b.moved = true;
    moved_.push_back(&c);
  }
}

void PhysicsWorld::SyncMoved() {
  // From the back, so that a shape that fails to build leaves the rest queued.
  while (!queued_.empty()) {
    Collider& c = *queued_.back();
    queued_.pop_back();
    c.body_->queued = false;
    Sync(c);
  }
}

void PhysicsWorld::SyncTransforms() {
  SyncMoved();
  for (size_t i = 0; i < colliders_.size(); ++i) Sync(*colliders_[i]);
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                           RaycastHit& out) {
  const float len = glm::length(direction);
  if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
  SyncMoved();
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

void PhysicsWorld::TestTriggers(Collider& mover, const btConvexShape* shape, std::span<const btTransform> path) {
  if (!mover.InWorld()) return;
  // Along the path: entries in the order they were crossed (ties by entry order).
  if (shape) {
    for (size_t i = 1; i < path.size(); ++i) {
      if ((path[i].getOrigin() - path[i - 1].getOrigin()).length2() < 1e-12f &&
          path[i].getRotation() == path[i - 1].getRotation())
        continue;
      SweepCollector sweep(mover, scratch_->sweep);
      bullet_->world.convexSweepTest(shape, path[i - 1], path[i], sweep);
      std::sort(sweep.hits.begin(), sweep.hits.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->Serial() < b.second->Serial();
      });
      for (const auto& hit : sweep.hits) triggers_.Touch(mover, *hit.second);
    }
  }
  // At the final pose: what still overlaps stays inside, the rest has left.
  OverlapCollector overlap(mover, scratch_->overlap);
  bullet_->world.contactTest(&mover.body_->object, overlap);
  std::sort(overlap.hits.begin(), overlap.hits.end(), BySerial);
  for (Collider* other : overlap.hits) triggers_.Touch(mover, *other);
  // A partner still to be tested this step decides for itself: it may have
  // moved away from the mover, and its own sweep from where the pair was
  // inside must not enter it afresh.
  triggers_.Retain(mover, overlap.hits, [](const Collider& c) { return c.body_->testLater; });
}

void PhysicsWorld::FixedStep(Scene&, float) {
  SyncMoved();
  // What moved and what is tested anyway, in order of entry into the world
  // (serials grow with it).
  stepOrder_.assign(everyStep_.begin(), everyStep_.end());
  for (Collider* c : moved_)
    if (!c->TestedEveryStep()) stepOrder_.push_back(c);
  std::sort(stepOrder_.begin(), stepOrder_.end(), BySerial);
  for (Collider* c : stepOrder_) c->body_->testLater = true;
  for (Collider* c : stepOrder_) {
    ColliderBody& b = *c->body_;
    b.testLater = false;
    if (c->TestedEveryStep() || b.fresh) {
      // A collider placed since it was added (a wall built where it stands)
      // has not travelled there: only where it stands counts.
      TestTriggers(*c, nullptr, {});
    } else {
      const btCollisionShape* shape = b.shape.shape.get();
      const auto* convex = shape->isConvex() ? static_cast<const btConvexShape*>(shape) : nullptr;
      const btTransform path[] = {b.stepPose, b.object.getWorldTransform()};
      TestTriggers(*c, convex, path);
    }
  }
  for (Collider* c : moved_) {
    c->body_->moved = false;
    c->body_->stepPose = c->body_->object.getWorldTransform();
  }
  moved_.clear();
  for (Collider* c : fresh_) c->body_->fresh = false;
  fresh_.clear();
  triggers_.Dispatch();
}

void PhysicsWorld::EarlyUpdate(Scene&) { triggers_.Dispatch(); }

}  // namespace eng
