#pragma once
// Shapes of a camera blend: how far along (0..1) the mix is at a fraction of
// the blend time.

#include <array>

#include "platform/core/enum_names.h"
#include "platform/core/math.h"

namespace eng {

enum class BlendStyle {
  kCut,        // jumps at once, whatever the blend time
  kEaseInOut,  // smoothstep: slow start, slow end, halfway at half time
  kLinear,
};

template <>
struct EnumNames<BlendStyle> {
  static constexpr std::array<const char*, 3> kNames = {"Cut", "EaseInOut", "Linear"};
};

inline float EvaluateBlend(BlendStyle style, float t) {
  t = math::Clamp01(t);
  switch (style) {
    case BlendStyle::kCut: return 1.0f;
    case BlendStyle::kLinear: return t;
    case BlendStyle::kEaseInOut: break;
  }
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace eng
