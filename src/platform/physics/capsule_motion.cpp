/*
 * Answers two questions for a moving capsule through Bullet queries: how far it can travel before
 * something blocks it, and where it must go to stop overlapping. Sweep and Recover share one grown
 * shape and one filter, Blocks, so they agree on what counts as an obstacle. Neither moves an
 * object in the world; they return a hit or a corrected centre for the caller to apply.
 */
#include "platform/physics/capsule_motion.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/bt_convert.h"
#include "platform/physics/collider_body.h"

namespace eng {

namespace {

constexpr int kRecoverIterations = 4;
constexpr float kPenetrationTolerance = 0.001f;
constexpr float kRecoverGap = 0.002f;

// Replaces Bullet's own group and mask test in both callbacks, so collision masks have no say
// here. Objects without a collider behind them don't block.
bool Blocks(const Collider& self, const btBroadphaseProxy* proxy) {
  const Collider* c = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  return c && c != &self && c->InWorld() && !c->isTrigger &&
         !c->GetTransform().IsChildOf(self.GetTransform());
}

struct BlockingSweep : btCollisionWorld::ConvexResultCallback {
  BlockingSweep(const Collider& s, const btVector3& d) : self(s), dir(d) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(self, proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Returning the current closest fraction unchanged discards this hit and lets the sweep go on
    // looking for others.
    if (n.fuzzyZero()) return m_closestHitFraction;
    n.normalize();
    // Moving along +x over a floor with normal +y gives 0 and is ignored; moving straight down
    // onto it gives -1 and counts.
    if (n.dot(dir) > -1e-4f) return m_closestHitFraction;  // not moving into it
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      normal = n;
      hit = true;
    }
    return m_closestHitFraction;
  }
  const Collider& self;
  btVector3 dir;
  btVector3 normal{0, 0, 0};
  bool hit = false;
};

struct DeepestContact : btCollisionWorld::ContactResultCallback {
  DeepestContact(const Collider& s, const btCollisionObject& p) : self(s), probe(p) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(self, proxy); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Distance is negative when shapes overlap. As depth starts at 0, contacts that merely touch
    // or lie apart are never taken.
    if (cp.getDistance() < depth) {
      depth = cp.getDistance();
      // The normal points from B to A: out of the other shape when the probe is A.
      push = a->getCollisionObject() == &probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    }
    return 0;
  }
  const Collider& self;
  const btCollisionObject& probe;
  btScalar depth = 0;
  btVector3 push{0, 0, 0};
};

}  // namespace

// The skin widens the radius only, which also adds it at both ends: radius 0.5, cylinder 1 and
// skin 0.1 give a capsule 2.2 tall. The probe keeps a pointer to shape_, so the two must live
// together.
CapsuleMotion::CapsuleMotion(btCollisionWorld& world, const Collider& self, float radius, float cylinder, float skin)
    : world_(world), self_(self), shape_(radius + skin, cylinder) {
  probe_.setCollisionShape(&shape_);
}

SweepHit CapsuleMotion::Sweep(const Vec3& from, const Vec3& to) const {
  SweepHit out;
  const Vec3 d = to - from;
  // A move shorter than about 1e-6 counts as free; normalizing a zero vector below would give NaN.
  if (glm::dot(d, d) < 1e-12f) return out;
  BlockingSweep cb(self_, bt::ToBt(glm::normalize(d)));
  world_.convexSweepTest(&shape_, bt::Pose(from), bt::Pose(to), cb);
  if (!cb.hit) return out;
  out.hit = true;
  out.fraction = std::clamp(static_cast<float>(cb.m_closestHitFraction), 0.0f, 1.0f);
  out.normal = bt::FromBt(cb.normal);
  return out;
}

// Resolves the deepest contact, then tests again, since leaving one shape can push the capsule
// into another. After the last round it returns the centre reached, even if some overlap remains.
Vec3 CapsuleMotion::Recover(Vec3 center) {
  for (int i = 0; i < kRecoverIterations; ++i) {
    probe_.setWorldTransform(bt::Pose(center));
    DeepestContact cb(self_, probe_);
    world_.contactTest(&probe_, cb);
    if (cb.depth > -kPenetrationTolerance || cb.push.fuzzyZero()) break;
    // An overlap of 0.05 moves the centre by 0.052, so the next test starts just clear of that
    // surface.
    center += glm::normalize(bt::FromBt(cb.push)) * (-cb.depth + kRecoverGap);
  }
  return center;
}

}  // namespace eng
