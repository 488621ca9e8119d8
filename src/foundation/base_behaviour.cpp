/*
 * Offers delayed actions in two ways: the TweenForDelay forms hand their timing to the tween
 * system and return at once, while DelayToInvoke is a coroutine that its caller has to start.
 */
#include "foundation/base_behaviour.h"

#include <memory>

#include "platform/core/log.h"
#include "platform/tween/tweens.h"

void BaseBehaviour::TweenForDelay(float delayedTimer, int loopTimes, std::function<void()> action) {
  // Only the timing of the counter's tween is used; the counter lives with the tween.
  auto counter = std::make_shared<float>(0.0f);
  eng::tween::To<float>([counter] { return *counter; }, [counter](const float& v) { *counter = v; }, 1.0f, delayedTimer)
      .OnStepComplete(std::move(action))
      .SetLoops(loopTimes);
}

void BaseBehaviour::TweenForDelay(float delayedTimer, int& loopTimes) {
  static const std::function<void()> kYeah = [] { eng::log::Info("yeah"); };
  eng::Sequence sequence = eng::tween::NewSequence();
  sequence.AppendCallback(kYeah).SetDelay(delayedTimer).SetLoops(loopTimes);
}

// The action is taken by value so that it lives in the coroutine's frame across the wait. An empty
// one is skipped after the delay.
eng::Routine BaseBehaviour::DelayToInvoke(std::function<void()> action, float delaySeconds) {
  co_await eng::WaitForSeconds{delaySeconds};
  if (action) action();
}
