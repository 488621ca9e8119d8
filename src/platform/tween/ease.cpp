/*
 * Turns linear progress into eased progress with a closed formula for each curve. EaseValue clamps
 * t before choosing the curve, and OutBounce relies on that range. InOutQuad, InOutCubic and
 * InOutBack are built from two halves that meet at 0.5.
 */
#include "platform/tween/ease.h"

#include <cmath>

#include "platform/core/math.h"

namespace eng {

namespace {

// The usual constants of the Back curves (10 % overshoot) and of the
// elastic curve (period 0.3).
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2.0f * kPi / 3.0f;

// Four equally steep parabolas, each shifted to its own low point and meeting the next at 1. For t
// = 0.5 the second applies: t becomes about -0.045 and the result is 0.766.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  t = math::Clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(kPi * t));
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      const float s = kBackInOut + 1.0f;
      if (t < 0.5f) {
        const float u = 2.0f * t;
        // Dips below zero first: t = 0.25 gives u = 0.5 and about -0.1.
        return 0.5f * u * u * (s * u - kBackInOut);
      }
      const float u = 2.0f * t - 2.0f;
      return 0.5f * (u * u * (s * u + kBackInOut) + 2.0f);
    }
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::OutElastic:
      // The ends are returned as they are because the formula misses 1 slightly, giving about
      // 1.0005 at t = 1.
      if (t <= 0.0f || t >= 1.0f) return t;
      return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
  }
  // A value outside the enumeration eases linearly.
  return t;
}

}  // namespace eng
