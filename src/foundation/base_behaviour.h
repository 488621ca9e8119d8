#pragma once
// The base of every manager and panel of the game, with its delay helpers.

#include <functional>

#include "platform/core/component.h"

class BaseBehaviour : public eng::Component {
public:
  // Runs `action` every `delayedTimer` seconds of game time, `loopTimes`
  // times (0 counts as 1, a negative count repeats without end). It belongs
  // to no component: destroying this one does not stop it.
  void TweenForDelay(float delayedTimer, int loopTimes, std::function<void()> action);
  // Diagnostic: after `delayedTimer` seconds writes "yeah" to the log,
  // `loopTimes` times (read once at the call).
  void TweenForDelay(float delayedTimer, int& loopTimes);
  // A routine, not yet started, that waits `delaySeconds` of game time and
  // then runs `action` once.
  static eng::Routine DelayToInvoke(std::function<void()> action, float delaySeconds);
};
