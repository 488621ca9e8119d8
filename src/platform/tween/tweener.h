#pragma once
// A single tween: one value driven from its start to its end over a duration.
// What the value is lives in two closures: `start` captures the start value
// (called once, when the tween starts after its delay) and `apply` shows the
// eased progress, 0 at the start and exactly 1 at the end of every loop
// (Back and Elastic eases overshoot in between).

#include <functional>

#include "platform/tween/tween_core.h"

namespace eng {

class Tweener : public TweenCore {
public:
  using StartFn = std::function<void()>;
  using ApplyFn = std::function<void(float eased)>;

  Tweener(float duration, StartFn start, ApplyFn apply);

  double LoopDuration() const override { return duration_; }
  void Release() override;

protected:
  void OnStart() override;
  void Apply(double position, bool quiet) override;

private:
  double duration_;
  StartFn start_;
  ApplyFn apply_;
};

}  // namespace eng
