#pragma once
// Draws the runner (mesh_builder.h: RunnerPart) at its object's placement,
// posed from an Animator: while the animator plays (its "Run" bool) the
// limbs swing with its Phase(); they ease between standing and the full
// stride over `blendTime` seconds after the bool changes.
//
//   { "name": "Model", "components": [ { "type": "RunnerRenderer" } ] }
//
// Without an authored `animator` the nearest Animator on this object or a
// parent drives the pose; with none the runner stands.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/data/registry.h"
#include "art/props.h"

namespace eng {

class Animator;

class RunnerRenderer : public Component {
public:
  Ref<Animator> animator;
  float blendTime = 0.2f;
  Color color{1.0f};
  bool castShadow = true;

  static void Reflect(TypeBuilder<RunnerRenderer>& t);

  // The animator in use: the authored one, else the nearest up the hierarchy.
  Animator* DrivingAnimator() const;
  // 0 standing .. 1 full run stride, eased after the run bool last changed.
  float Stride() const;
  RunnerPose CurrentPose() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
