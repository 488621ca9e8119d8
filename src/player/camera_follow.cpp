/*
 * Places its object behind and above the target in LateUpdate, and does nothing without a target.
 */
#include "player/camera_follow.h"

#include "platform/core/scene.h"

void CameraFollow::LateUpdate() {
  if (!target) return;
  if (!lootAt) lootAt = target;
  const float dt = GetScene().GetTime().DeltaTime();
  eng::Transform& self = GetTransform();
  // At 100 degrees per second, a frame of 0.02 s turns the yaw by at most 2 degrees.
  const float yaw = eng::math::MoveTowardsAngle(self.EulerAngles().y, target->EulerAngles().y, rotationDamping * dt);
  const float h = eng::math::Lerp(self.Position().y, target->Position().y + height, heightDamping * dt);
  const eng::Vec3 p = target->Position() - eng::math::Euler(0, yaw, 0) * eng::Vec3(0, 0, 1) * distance;
  self.SetPosition(eng::Vec3(p.x, h, p.z));
}
