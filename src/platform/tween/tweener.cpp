#include "platform/tween/tweener.h"

namespace eng {

Tweener::Tweener(float duration, StartFn start, ApplyFn apply)
    : TweenCore(kDefaultTweenEase),
      duration_(duration > 0.0f ? duration : 0.0),
      start_(std::move(start)),
      apply_(std::move(apply)) {}

void Tweener::OnStart() {
  if (start_) start_();
}

void Tweener::Apply(double position, bool /*quiet*/) {
  if (!apply_) return;
  // The end is exactly 1 so that the end value lands exactly.
  const float eased = position >= duration_ ? 1.0f : EaseValue(ease_, static_cast<float>(position / duration_));
  apply_(eased);
}

void Tweener::Release() {
  TweenCore::Release();
  start_ = nullptr;
  apply_ = nullptr;
}

}  // namespace eng
