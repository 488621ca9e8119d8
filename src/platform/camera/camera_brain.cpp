/*
 * Drives the real camera's transform and field of view from the live virtual camera, cutting or
 * blending on a change. Each Step first notices a change of camera and sets up the blend, then
 * advances the blend's clock, then writes one state through Apply. That order lets a blend begin
 * and finish within a single call.
 */
#include "platform/camera/camera_brain.h"

#include "platform/camera/camera.h"
#include "platform/camera/camera_system.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace eng {

void CameraBrain::OnEnable() {
  placed_ = false;
  blending_ = false;
  active_.Reset();
  GetScene().GetSystem<CameraSystem>().AddBrain(*this);
}

void CameraBrain::OnDisable() {
  if (CameraSystem* system = GetScene().FindSystem<CameraSystem>()) system->RemoveBrain(*this);
}

CameraState CameraBrain::CurrentState() const {
  const Transform& t = GetTransform();
  const Camera* camera = GetGameObject().GetComponent<Camera>();
  // Without a Camera on the object, the field of view placed last stands in.
  return {t.Position(), t.Rotation(), camera ? camera->fieldOfView : output_.fieldOfView};
}

void CameraBrain::Apply(const CameraState& state) {
  output_ = state;
  GetTransform().SetPositionAndRotation(state.position, state.rotation);
  if (Camera* camera = GetGameObject().GetComponent<Camera>()) camera->fieldOfView = state.fieldOfView;
}

void CameraBrain::Step(VirtualCamera* live, float dt) {
  if (!live) {
    // Nothing to show: the camera stays where it was left.
    active_.Reset();
    blending_ = false;
    return;
  }
  if (live != active_.Get()) {
    const bool blend = placed_ && blendStyle != BlendStyle::kCut && defaultBlendTime > 0.0f;
    if (blend) {
      // Out of a running blend (or from nowhere) the start is frozen where the
      // camera is now; otherwise it keeps tracking the camera being left.
      blendFrom_ = blending_ ? nullptr : active_;
      // Used as it stands when the old camera is gone or disabled; otherwise Step overwrites it
      // below with that camera's state on each frame of the blend.
      blendFromState_ = CurrentState();
      blendElapsed_ = 0.0f;
      blendDuration_ = defaultBlendTime;
    }
    blending_ = blend;
    active_ = live;
  }
  if (blending_) {
    blendElapsed_ += dt;
    if (const VirtualCamera* from = blendFrom_.Get(); from && from->IsActiveAndEnabled())
      blendFromState_ = from->State();
    if (blendElapsed_ >= blendDuration_) blending_ = false;
  }
  if (!blending_) {
    Apply(live->State());
  } else {
    // With a 2 second ease and steps of 0.5, the first mix is taken at t = 0.25: 0.0625 * 2.5 =
    // 0.156.
    const float mix = EvaluateBlend(blendStyle, blendElapsed_ / blendDuration_);
    Apply(LerpCameraState(blendFromState_, live->State(), mix));
  }
  placed_ = true;
}

}  // namespace eng
