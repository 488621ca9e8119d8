#pragma once
// Easing curves: map a tween's linear progress t in [0, 1] to the eased
// progress. Every curve gives 0 at t = 0 and 1 at t = 1; the Back and Elastic
// curves overshoot in between, so consumers interpolate without clamping.

namespace eng {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,  // the default of every single tween
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  OutBack,
  InOutBack,
  OutBounce,
  OutElastic,
};

constexpr Ease kDefaultTweenEase = Ease::OutQuad;
constexpr Ease kDefaultSequenceEase = Ease::Linear;

// t is clamped to [0, 1] first.
float EaseValue(Ease ease, float t);

}  // namespace eng
