#pragma once
// A capsule moved only by Move(displacement): it collides with and slides
// along colliders that are not triggers, climbs steps up to `stepOffset`
// (measured from where it rests, a skin above the ground),
// walks slopes up to `slopeLimit` degrees and, when it was grounded, follows
// the ground down by up to `stepOffset` so that walking down a slope keeps
// it on the surface. It keeps `skinWidth` between itself and what it
// touches. The capsule stands upright whatever the object's rotation; its
// `center` is in the object's local space, `height` includes both caps.
//
// It is also the object's collider for triggers: the path of each Move is
// swept against trigger volumes. Switched off (disabled or inactive) it does
// not move, block or trigger. IsGrounded, Velocity and the collision flags
// describe the last move that ran.

#include <cstdint>

#include "platform/core/reflect_fwd.h"
#include "platform/physics/collider.h"

namespace eng {

using CollisionFlags = std::uint32_t;
constexpr CollisionFlags kCollidedNone = 0;
constexpr CollisionFlags kCollidedSides = 1u << 0;
constexpr CollisionFlags kCollidedAbove = 1u << 1;
constexpr CollisionFlags kCollidedBelow = 1u << 2;

class CharacterController : public Collider {
public:
  float radius = 0.5f;
  float height = 2.0f;
  Vec3 center{0.0f};
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;  // degrees
  float skinWidth = 0.08f;

  static void Reflect(TypeBuilder<CharacterController>& t);

  CollisionFlags Move(const Vec3& displacement);
  bool IsGrounded() const { return (flags_ & kCollidedBelow) != 0; }
  // The last move's actual displacement over the frame time it ran in.
  Vec3 Velocity() const { return velocity_; }
  CollisionFlags Flags() const { return flags_; }
  // The level (y = 0) unit normal of the last wall the latest move slid
  // along; zero when it met none.
  Vec3 SideNormal() const { return sideNormal_; }

  ShapeKey Key() const override;
  ColliderShape CreateShape(const Vec3& scale) const override;
  void ShapePose(Vec3& position, Quat& rotation) const override;
  Vec3 Center() const override { return center; }
  bool TestedEveryStep() const override { return true; }

private:
  CollisionFlags flags_ = kCollidedNone;
  Vec3 velocity_{0.0f};
  Vec3 sideNormal_{0.0f};
};

}  // namespace eng
