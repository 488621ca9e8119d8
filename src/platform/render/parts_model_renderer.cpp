/*
 * Turns an animator's state into the phase and amount of a parts model's pose, and keeps the
 * component listed in the scene's RenderWorld while enabled.
 */
#include "platform/render/parts_model_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/fx/animator.h"
#include "platform/render/render_world.h"

namespace eng {

Animator* PartsModelRenderer::DrivingAnimator() const {
  if (Animator* a = animator.Get()) return a;
  return GetGameObject().GetComponentInParent<Animator>();
}

float PartsModelRenderer::Phase() const {
  const Animator* a = DrivingAnimator();
  return a ? a->Phase() : 0.0f;
}

float PartsModelRenderer::Amount() const {
  const Animator* a = DrivingAnimator();
  if (!a) return 0.0f;
  // With a blendTime of 0.2, a StateTime of 0.05 gives 0.25 while playing and 0.75 after stopping;
  // a zero blendTime skips the division and switches at once.
  const float eased = blendTime > 0.0f ? math::Clamp01(a->StateTime() / blendTime) : 1.0f;
  return a->Playing() ? eased : 1.0f - eased;
}

void PartsModelRenderer::OnEnable() { GetScene().GetSystem<RenderWorld>().Add(*this); }

void PartsModelRenderer::OnDisable() {
  if (RenderWorld* world = GetScene().FindSystem<RenderWorld>()) world->Remove(*this);
}

}  // namespace eng
