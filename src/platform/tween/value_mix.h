#pragma once
// A tweened value between its start and its end at an eased point: unclamped,
// so that overshooting eases overshoot, and exactly the end at 1. Rotations
// turn the short way.

#include "platform/core/math.h"

namespace eng::tween {

template <class T>
T MixValues(const T& a, const T& b, float t) {
  return t == 1.0f ? b : a + (b - a) * t;
}

template <>
inline Quat MixValues(const Quat& a, const Quat& b, float t) {
  if (t == 1.0f) return b;
  return glm::normalize(glm::slerp(a, b, t));  // glm takes the short way
}

}  // namespace eng::tween
