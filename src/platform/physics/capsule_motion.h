#pragma once
// Sweeps and penetration recovery of an upright capsule against the blocking
// colliders of a world (not triggers, not the mover's own object or its
// children). Internal to the character controller.
//
// Sweeps use the capsule grown by the skin width, so a capsule stopped by a
// hit keeps the skin as a gap; hits that do not move into a surface (sliding
// along it, leaving it) are ignored, so a resting capsule can move on.

#include <btBulletCollisionCommon.h>

#include "platform/core/math.h"

namespace eng {

class Collider;

struct SweepHit {
  bool hit = false;
  float fraction = 1.0f;  // of the swept displacement
  Vec3 normal{0.0f};      // unit, facing the capsule
};

class CapsuleMotion {
public:
  // radius and cylinder (distance between the hemisphere centres) in world units.
  CapsuleMotion(btCollisionWorld& world, const Collider& self, float radius, float cylinder, float skin);

  SweepHit Sweep(const Vec3& from, const Vec3& to) const;
  // Moves the centre out of blocking shapes the grown capsule sinks into.
  Vec3 Recover(Vec3 center);

private:
  btCollisionWorld& world_;
  const Collider& self_;
  btCapsuleShape shape_;
  btCollisionObject probe_;
};

}  // namespace eng
