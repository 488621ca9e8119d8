#pragma once
// Sits on the real camera and puts it where the live virtual camera is. When
// another virtual camera becomes live, the brain blends position, rotation
// and field of view from where the camera is to the new camera's state over
// `defaultBlendTime` seconds of game time; while the blend runs the old
// camera keeps moving and the mix follows it. A change during a blend starts
// a new blend from the mixed state of that moment.
//
// The frame in which the live camera changes already counts toward the blend,
// so a blend shorter than a frame is a cut. The first placement after the
// brain is enabled is always a cut. A new blend time applies to the next blend.

#include "platform/camera/blend_curve.h"
#include "platform/camera/camera_state.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng {

template <class T>
class TypeBuilder;
class VirtualCamera;

class CameraBrain : public Component {
public:
  float defaultBlendTime = 2.0f;  // seconds
  BlendStyle blendStyle = BlendStyle::kEaseInOut;

  static void Reflect(TypeBuilder<CameraBrain>& t);

  // The virtual camera the brain is on or blending to; null with none live.
  VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }
  bool IsBlending() const { return blending_; }
  // The state the brain placed last (position, rotation, field of view).
  const CameraState& Output() const { return output_; }

  // One placement, called by the camera system after every LateUpdate.
  void Step(VirtualCamera* live, float dt);

  void OnEnable() override;
  void OnDisable() override;

private:
  CameraState CurrentState() const;
  void Apply(const CameraState& state);

  Ref<VirtualCamera> active_;
  bool placed_ = false;
  bool blending_ = false;
  Ref<VirtualCamera> blendFrom_;  // unset when blending from a frozen state
  CameraState blendFromState_;
  float blendElapsed_ = 0.0f;
  float blendDuration_ = 0.0f;
  CameraState output_;
};

}  // namespace eng
