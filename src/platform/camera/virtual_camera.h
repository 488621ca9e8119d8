#pragma once
// A virtual camera: a placement the real camera can take. Its own transform
// is the lens; with a follow target it moves its transform to the target at
// an offset, with a look-at target it turns its transform to aim at it, so
// that other behaviours (a follow script on the same object) can also drive it.
//
// Of all enabled virtual cameras the one with the highest priority is live;
// on a tie, the one enabled or given its priority most recently. Priority is
// behind a setter for that reason: setting it, even to the same value, makes
// the camera the newest of its priority.

#include <array>
#include <cstdint>

#include "platform/camera/camera_state.h"
#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/object.h"
#include "platform/core/reflect_fwd.h"
#include "platform/core/transform.h"

namespace eng {

template <class T>
class TypeBuilder;

// The frame the follow offset is given in.
enum class FollowFrame {
  kWorld,      // world axes
  kTargetYaw,  // turned with the target's heading only (stays level)
  kTarget,     // the target's full rotation
};

template <>
struct EnumNames<FollowFrame> {
  static constexpr std::array<const char*, 3> kNames = {"World", "TargetYaw", "Target"};
};

class VirtualCamera : public Component {
public:
  Ref<Transform> follow;
  Vec3 followOffset{0.0f, 0.0f, -10.0f};
  FollowFrame followFrame = FollowFrame::kWorld;
  // Seconds to cover most (63 %) of the way to the follow point; 0 snaps.
  float followDamping = 0.0f;
  // With the TargetYaw frame: seconds for the offset's heading to turn most
  // (63 %) of the way to the target's, so that the camera swings round on
  // an arc after a sharp turn; 0 turns it with the target at once.
  float yawDamping = 0.0f;
  Ref<Transform> lookAt;
  Vec3 aimOffset{0.0f};  // world-space offset from the look-at target's position
  float fieldOfView = 60.0f;

  static void Reflect(TypeBuilder<VirtualCamera>& t);

  int Priority() const { return priority_; }
  void SetPriority(int priority);
  // Increases each time the camera is enabled or prioritised: the tie-break.
  std::uint64_t LiveStamp() const { return liveStamp_; }

  // Moves and turns the transform toward its targets; dt is game time.
  // The camera system calls it after every LateUpdate.
  void UpdatePlacement(float dt);
  CameraState State() const;
  // The follow target was moved at a jump (a level reset): the next
  // placement puts the camera at it at once instead of damping across.
  void SnapToTarget() { placed_ = false; }

  void OnEnable() override;
  void OnDisable() override;

private:
  int priority_ = 10;
  std::uint64_t liveStamp_ = 0;
  bool placed_ = false;  // damping starts from the target, not from where it was left
  float yaw_ = 0.0f;     // the offset's heading, with yawDamping
};

// True when a should be live rather than b.
bool OutranksCamera(const VirtualCamera& a, const VirtualCamera& b);

}  // namespace eng
