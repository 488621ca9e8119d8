#pragma once
// Draws a PartsModel at its object's placement, posed from an Animator:
// while the animator plays the parts move with its Phase(); they ease
// between rest and the full motion over `blendTime` seconds after its bool
// changes.
//
//   { "name": "Model", "components": [ { "type": "PartsModelRenderer", "model": "runner" } ] }
//
// Without an authored `animator` the nearest Animator on this object or a
// parent drives the pose; with none the model stays at rest. The first
// enabled one is where the scene renderer centres its shadows.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect_fwd.h"
#include "platform/render/parts_model.h"

namespace eng {

class Animator;

class PartsModelRenderer : public Component {
public:
  PartsModelName model;
  Ref<Animator> animator;
  float blendTime = 0.2f;
  Color color{1.0f};
  bool castShadow = true;

  static void Reflect(TypeBuilder<PartsModelRenderer>& t);

  // The animator in use: the authored one, else the nearest up the hierarchy.
  Animator* DrivingAnimator() const;
  // The pose's phase and amount (0 rest .. 1 full motion, eased after the
  // animator's bool last changed).
  float Phase() const;
  float Amount() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
