#include "platform/physics/character_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "platform/core/scene.h"
#include "platform/physics/bt_convert.h"
#include "platform/physics/capsule_motion.h"
#include "platform/physics/collider_body.h"
#include "platform/physics/physics_world.h"

namespace eng {

namespace {

constexpr int kSlideIterations = 4;
constexpr float kMinMove = 1e-6f;
constexpr float kBackoff = 0.002f;  // stop this short of a hit, so the next sweep starts free
constexpr float kProbe = 0.01f;     // ground this close below counts as touched

struct Capsule {
  float radius;
  float cylinder;  // between the hemisphere centres
};

Capsule WorldCapsule(const CharacterController& cc, const Vec3& scale) {
  const Vec3 s = glm::abs(scale);
  const float r = std::max(1e-4f, std::fabs(cc.radius) * std::max(s.x, s.z));
  const float h = std::max(std::fabs(cc.height) * s.y, 2.0f * r);
  return {r, h - 2.0f * r};
}

// The poses a move passes through: its start, the rise, one per slide and
// the landing. A fixed array, so that a move allocates nothing.
struct Path {
  static constexpr int kMax = 3 + kSlideIterations;
  std::array<Vec3, kMax> points;
  int count = 0;
  void push_back(const Vec3& p) { points[static_cast<size_t>(count++)] = p; }
};

struct Walk {
  Vec3 end{0.0f};
  CollisionFlags flags = kCollidedNone;
  bool landedSteep = false;
  Vec3 sideNormal{0.0f};  // level normal of the last wall met
  Path path;
};

// One try at the move: up (rise and step), across (collide and slide), down
// (fall, then snap onto walkable ground within the step when stepping).
Walk TryMove(const CapsuleMotion& motion, Vec3 p, const Vec3& d, bool stepping, float stepHeight, float cosLimit) {
  Walk w;
  w.path.push_back(p);
  const Vec3 across(d.x, 0.0f, d.z);

  const float rise = std::max(d.y, 0.0f) + (stepping ? stepHeight : 0.0f);
  float raised = 0.0f;
  if (rise > 0.0f) {
    const SweepHit h = motion.Sweep(p, p + Vec3(0, rise, 0));
    raised = h.hit ? std::max(0.0f, h.fraction * rise - kBackoff) : rise;
    if (h.hit) w.flags |= kCollidedAbove;
    p.y += raised;
    w.path.push_back(p);
  }

  Vec3 rest = across;
  for (int i = 0; i < kSlideIterations && glm::length(rest) > kMinMove; ++i) {
    const SweepHit h = motion.Sweep(p, p + rest);
    if (!h.hit) {
      p += rest;
      w.path.push_back(p);
      break;
    }
    const float len = glm::length(rest);
    const Vec3 advance = rest * (std::max(0.0f, h.fraction * len - kBackoff) / len);
    p += advance;
    w.path.push_back(p);
    Vec3 n = h.normal;
    if (n.y >= cosLimit) {
      w.flags |= kCollidedBelow;  // walkable: slide up along it
    } else {
      const bool side = n.y >= -0.5f;
      w.flags |= side ? kCollidedSides : kCollidedAbove;
      n.y = 0.0f;  // too steep to climb: a wall
      if (glm::length(n) < 1e-4f) break;
      n = glm::normalize(n);
      if (side) w.sideNormal = glm::dot(n, rest) > 0.0f ? -n : n;  // facing the mover
    }
    // What the backoff gave back slides on with the rest.
    const Vec3 left = rest - advance;
    rest = left - n * glm::dot(left, n);
    if (glm::dot(rest, across) <= 0.0f) break;  // turned back: stuck in a corner
  }

  const float fall = (stepping ? raised : 0.0f) + std::max(-d.y, 0.0f);
  const float snap = stepping ? stepHeight : 0.0f;
  const float reach = fall + snap + kProbe;
  const SweepHit h = motion.Sweep(p, p - Vec3(0, reach, 0));
  const float at = h.fraction * reach;
  if (h.hit && (at <= fall + kProbe || h.normal.y >= cosLimit)) {
    p.y -= std::max(0.0f, at - kBackoff);
    w.flags |= kCollidedBelow;
    w.landedSteep = h.normal.y < cosLimit;
  } else {
    p.y -= fall;
  }
  w.path.push_back(p);
  w.end = p;
  return w;
}

}  // namespace

ShapeKey CharacterController::Key() const { return {radius, height, center.x, center.y, center.z}; }

ColliderShape CharacterController::CreateShape(const Vec3& scale) const {
  const Capsule c = WorldCapsule(*this, scale);
  ColliderShape out;
  out.shape = std::make_unique<btCapsuleShape>(c.radius, c.cylinder);
  return out;
}

void CharacterController::ShapePose(Vec3& position, Quat& rotation) const {
  const Transform& t = GetTransform();
  position = t.Position() + t.Rotation() * (t.LossyScale() * center);
  rotation = math::kIdentity;  // upright in the world
}

CollisionFlags CharacterController::Move(const Vec3& displacement) {
  if (!InWorld()) return kCollidedNone;  // switched off
  PhysicsWorld& world = *Body()->world;
  world.SyncMoved();

  Transform& t = GetTransform();
  const Capsule capsule = WorldCapsule(*this, t.LossyScale());
  CapsuleMotion motion(world.BulletWorld(), *this, capsule.radius, capsule.cylinder, std::max(0.0f, skinWidth));
  Vec3 pos;
  Quat rot;
  ShapePose(pos, rot);
  const Vec3 start = pos;
  const Vec3 freed = motion.Recover(start);

  const float maxSlope = std::clamp(slopeLimit, 0.0f, 89.0f);
  const float cosLimit = std::cos(maxSlope * kDeg2Rad) - 1e-4f;
  const bool stepping = IsGrounded() && stepOffset > 0.0f && displacement.y <= 0.0f &&
                        glm::length(Vec3(displacement.x, 0, displacement.z)) > kMinMove;
  Walk w = TryMove(motion, freed, displacement, stepping, stepOffset, cosLimit);
  // A step must not climb what is too steep to walk: landing higher up on a
  // surface too steep to stand on (a steep slope, or the edge of a ledge
  // higher than the step), or rising more than a step plus a walkable slope allows.
  if (stepping) {
    const Vec3 across = w.end - freed;
    const float allowed = stepOffset + glm::length(Vec3(across.x, 0, across.z)) * std::tan(maxSlope * kDeg2Rad) + kBackoff;
    const float climbed = w.end.y - freed.y;
    if ((w.landedSteep && climbed > 1e-4f) || climbed > allowed)
      w = TryMove(motion, freed, displacement, false, stepOffset, cosLimit);
  }

  const Vec3 moved = w.end - start;
  t.SetPosition(t.Position() + moved);
  world.Sync(*this);
  flags_ = w.flags;
  sideNormal_ = (w.flags & kCollidedSides) ? w.sideNormal : Vec3(0.0f);
  const float dt = GetScene().GetTime().DeltaTime();
  velocity_ = dt > 0.0f ? moved / dt : Vec3(0.0f);

  std::array<btTransform, Path::kMax + 1> path;
  path[0] = bt::Pose(start);
  for (int i = 0; i < w.path.count; ++i) path[static_cast<size_t>(i) + 1] = bt::Pose(w.path.points[static_cast<size_t>(i)]);
  const btCollisionShape* own = Body()->shape.shape.get();
  const auto* shape = own->isConvex() ? static_cast<const btConvexShape*>(own) : nullptr;  // not when scaled to nothing
  world.TestTriggers(*this, shape, std::span<const btTransform>(path.data(), static_cast<size_t>(w.path.count) + 1));
  return flags_;
}

}  // namespace eng
