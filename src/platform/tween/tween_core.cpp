#include "platform/tween/tween_core.h"

#include <algorithm>
#include <limits>

namespace eng {

namespace {

// Frame times add up in float; a loop this close to its end counts as ended,
// so sixty frames of 1/60 s finish a 1 s tween in the sixtieth frame.
constexpr double kEpsilon = 1e-5;

}  // namespace

void TweenCore::SetTarget(std::weak_ptr<const int> life) {
  targetLife_ = std::move(life);
  hasTarget_ = true;
}

bool TweenCore::TargetAlive() const { return !hasTarget_ || !targetLife_.expired(); }

double TweenCore::Duration(bool includeLoops) const {
  const double d = LoopDuration();
  if (!includeLoops) return d;
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return d * loops_;
}

double TweenCore::Elapsed(bool includeLoops) const {
  if (!includeLoops) return position_;
  return std::clamp(time_ - delay_, 0.0, Duration(true));
}

void TweenCore::Call(const std::function<void()>& fn) {
  if (!fn) return;
  const std::function<void()> copy = fn;
  copy();
}

void TweenCore::CallOwn(Callback& slot) {
  if (!slot) return;
  // Moved out to be called: the callback may replace its slot; if it did
  // not, it goes back.
  Callback fn = std::move(slot);
  slot = nullptr;
  fn();
  if (!slot) slot = std::move(fn);
}

void TweenCore::Start() {
  started_ = true;
  time_ = std::max(time_, delay_);
  OnStart();
}

void TweenCore::Forward(double dt, bool quiet) {
  if (Ended()) return;
  time_ += std::max(dt, 0.0);
  const double sinceStart = time_ - delay_;
  if (sinceStart + kEpsilon < 0.0) return;  // still in the delay
  if (!started_) {
    Start();
    if (Ended()) return;
  }
  const double d = LoopDuration();
  // Time beyond the end of a loop carries into the next one.
  for (;;) {
    const double into = sinceStart - completedLoops_ * d;
    if (into + kEpsilon < d) {
      position_ = std::max(into, 0.0);
      Apply(position_, quiet);
      return;
    }
    position_ = d;
    Apply(d, quiet);
    if (Ended()) return;  // a callback inside killed it
    ++completedLoops_;
    if (!quiet) CallOwn(onStepComplete_);
    if (Ended()) return;
    if (LastLoopDone()) {
      complete_ = true;
      time_ = delay_ + d * loops_;
      if (!quiet) CallOwn(onComplete_);
      return;
    }
    position_ = 0.0;
    OnLoopRestart();
    if (Ended()) return;
    // An endless loop of no length ends once per advance, not forever.
    if (d <= kEpsilon && loops_ < 0) return;
  }
}

void TweenCore::Backward(double t) {
  time_ = std::max(t, 0.0);
  if (!started_) return;
  complete_ = false;
  const double d = LoopDuration();
  const double sinceStart = std::max(time_ - delay_, 0.0);
  int loop = d > kEpsilon ? static_cast<int>(sinceStart / d) : 0;
  if (loops_ > 0) loop = std::min(loop, loops_ - 1);
  if (loop != completedLoops_) {
    completedLoops_ = loop;
    OnLoopRestart();
  }
  position_ = std::clamp(sinceStart - loop * d, 0.0, d);
  Apply(position_, true);
}

void TweenCore::Seek(double t, bool quiet) {
  if (killed_) return;
  if (t >= time_)
    Forward(t - time_, quiet);
  else
    Backward(t);
}

void TweenCore::Kill(bool complete) {
  if (Ended()) return;
  if (!complete || !TargetAlive()) {
    killed_ = true;
    OnKilled();
    return;
  }
  if (!started_) {
    Start();
    if (Ended()) return;
  }
  const double d = LoopDuration();
  if (loops_ > 0) completedLoops_ = std::max(completedLoops_, loops_ - 1);
  position_ = d;
  Apply(d, true);
  if (Ended()) return;
  ++completedLoops_;
  complete_ = true;
  time_ = delay_ + d * completedLoops_;
  CallOwn(onComplete_);
}

void TweenCore::Release() {
  onComplete_ = nullptr;
  onStepComplete_ = nullptr;
}

}  // namespace eng
