#include "platform/core/time.h"

#include <algorithm>

namespace eng {

int Time::BeginFrame(float unscaledSeconds) {
  unscaledDeltaTime_ = std::max(0.0f, unscaledSeconds);
  unscaledTime_ += unscaledDeltaTime_;
  deltaTime_ = std::min(unscaledDeltaTime_, kMaximumDeltaTime) * timeScale_;
  time_ += deltaTime_;
  ++frameCount_;
  fixedAccumulator_ += deltaTime_;
  int steps = 0;
  // A small tolerance keeps 0.02 s frames at exactly one step despite rounding.
  while (fixedAccumulator_ + 1e-7 >= kFixedDeltaTime) {
    fixedAccumulator_ -= kFixedDeltaTime;
    ++steps;
  }
  return steps;
}

}  // namespace eng
