/*
 * Turns an Animator's state into a runner pose: its phase and the eased stride go to PoseRunner,
 * while enabling and disabling add the component to the scene's RenderWorld and take it out.
 */
#include "art/runner_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/fx/animator.h"
#include "platform/render/render_world.h"

namespace eng {

void RunnerRenderer::Reflect(TypeBuilder<RunnerRenderer>& t) {
  t.Field("animator", &RunnerRenderer::animator)
      .Field("blendTime", &RunnerRenderer::blendTime)
      .Field("color", &RunnerRenderer::color)
      .Field("castShadow", &RunnerRenderer::castShadow);
}

Animator* RunnerRenderer::DrivingAnimator() const {
  if (Animator* a = animator.Get()) return a;
  return GetGameObject().GetComponentInParent<Animator>();
}

float RunnerRenderer::Stride() const {
  const Animator* a = DrivingAnimator();
  if (!a) return 0.0f;
  // With blendTime 0.2 and StateTime 0.05, eased is 0.25: a runner starting up has stride 0.25,
  // one stopping 0.75. A blendTime of zero or less skips the division and switches at once.
  const float eased = blendTime > 0.0f ? math::Clamp01(a->StateTime() / blendTime) : 1.0f;
  return a->Playing() ? eased : 1.0f - eased;
}

RunnerPose RunnerRenderer::CurrentPose() const {
  const Animator* a = DrivingAnimator();
  return PoseRunner(a ? a->Phase() : 0.0f, Stride());
}

void RunnerRenderer::OnEnable() { GetScene().GetSystem<RenderWorld>().Add(*this); }

void RunnerRenderer::OnDisable() {
  // Looks the system up and tolerates null, so disabling does nothing when there is no
  // RenderWorld.
  if (RenderWorld* world = GetScene().FindSystem<RenderWorld>()) world->Remove(*this);
}

}  // namespace eng
