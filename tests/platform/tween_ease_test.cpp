// Ease curves against hand-worked values.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/ease.h"

using namespace eng;

namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

}  // namespace

TEST(Ease, ValuesAtChosenPoints) {
  // Worked examples: OutQuad at 0.25 is 1 - 0.75^2 = 0.4375, InOutCubic at 0.25 is 4 * 0.25^3 =
  // 0.0625, and InOutQuad at 0.75 is 1 - 2 * 0.25^2 = 0.875.
  const EaseCase cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.5f, 0.5f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots: 1 + 2.70158 * -0.125 + 1.70158 * 0.25
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutElastic, 0.5f, 1.015625f},  // 2^-5 * sin(150 degrees) + 1
  };
  for (const EaseCase& c : cases)
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(Ease, EveryCurveRunsFromZeroToOneAndClampsItsInput) {
  // Walks the enum by number, so Linear must stay first and OutElastic last; a curve added outside
  // that range would not be tested.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::OutElastic); ++e) {
    const Ease ease = static_cast<Ease>(e);
    EXPECT_NEAR(EaseValue(ease, 0.0f), 0.0f, 1e-6f) << e;
    EXPECT_NEAR(EaseValue(ease, 1.0f), 1.0f, 1e-6f) << e;
    // Inputs outside 0 to 1 must be clamped before the formula: InQuad would otherwise turn -2
    // into 4.
    EXPECT_NEAR(EaseValue(ease, -2.0f), 0.0f, 1e-6f) << e;
    EXPECT_NEAR(EaseValue(ease, 3.0f), 1.0f, 1e-6f) << e;
  }
}
