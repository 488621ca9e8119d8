/*
 * Places a virtual camera's own transform by following and aiming at its targets, and ranks
 * cameras against each other. Follow and aim work on the same transform that State reads, so State
 * returns whatever they, or another script, left there. A counter shared by all cameras stamps
 * each enable and each SetPriority call, which settles ties in OutranksCamera.
 */
#include "platform/camera/virtual_camera.h"

#include <cmath>

#include "platform/camera/camera_system.h"
#include "platform/core/scene.h"

namespace eng {

namespace {
// Shared by all scenes; only the order matters.
std::uint64_t gNextStamp = 1;

Quat OffsetRotation(FollowFrame frame, const Transform& target) {
  switch (frame) {
    case FollowFrame::kWorld: return math::kIdentity;
    case FollowFrame::kTargetYaw: return math::Euler(0.0f, target.EulerAngles().y, 0.0f);
    case FollowFrame::kTarget: break;
  }
  return target.Rotation();
}
}  // namespace

void VirtualCamera::SetPriority(int priority) {
  priority_ = priority;
  liveStamp_ = gNextStamp++;
}

void VirtualCamera::OnEnable() {
  liveStamp_ = gNextStamp++;
  placed_ = false;
  GetScene().GetSystem<CameraSystem>().AddVirtualCamera(*this);
}

void VirtualCamera::OnDisable() {
  if (CameraSystem* system = GetScene().FindSystem<CameraSystem>()) system->RemoveVirtualCamera(*this);
}

// Following comes before aiming because the aim direction is taken from the moved position.
void VirtualCamera::UpdatePlacement(float dt) {
  Transform& self = GetTransform();
  if (const Transform* target = follow.Get()) {
    Quat turn = OffsetRotation(followFrame, *target);
    if (followFrame == FollowFrame::kTargetYaw) {
      const float yaw = target->EulerAngles().y;
      // The exponential keeps the turn independent of frame rate for a still target: with damping
      // 0.5 and dt 0.1, 1 - exp(-0.2) = 0.18 of the remaining angle is covered.
      yaw_ = placed_ && yawDamping > 0.0f
                 ? yaw_ + math::DeltaAngle(yaw_, yaw) * (1.0f - std::exp(-dt / yawDamping))
                 : yaw;
      turn = math::Euler(0.0f, yaw_, 0.0f);
    }
    const Vec3 wanted = target->Position() + turn * followOffset;
    Vec3 position = wanted;
    if (placed_ && followDamping > 0.0f)
      position = math::Lerp(self.Position(), wanted, 1.0f - std::exp(-dt / followDamping));
    self.SetPosition(position);
  }
  if (const Transform* target = lookAt.Get()) {
    const Vec3 aim = target->Position() + aimOffset - self.Position();
    // Standing on the target leaves the rotation as it was.
    if (glm::dot(aim, aim) > 1e-12f) self.SetRotation(math::LookRotation(aim));
  }
  // Set even without a follow target, so one assigned later is approached with damping unless
  // SnapToTarget is called.
  placed_ = true;
}

CameraState VirtualCamera::State() const {
  const Transform& t = GetTransform();
  return {t.Position(), t.Rotation(), fieldOfView};
}

bool OutranksCamera(const VirtualCamera& a, const VirtualCamera& b) {
  if (a.Priority() != b.Priority()) return a.Priority() > b.Priority();
  return a.LiveStamp() > b.LiveStamp();
}

}  // namespace eng
