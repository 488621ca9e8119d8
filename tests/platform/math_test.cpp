/*
 * Pins the engine's rotation, angle and vector text conventions with numbers that can be worked by
 * hand. Angles are in degrees, +z is forward, +y up and +x right, and a positive pitch looks down.
 * Euler is checked first on single axes, then against a product of axis rotations, and then read
 * back through EulerAngles.
 */
#include <gtest/gtest.h>

#include "expect_vec.h"
#include "platform/core/math.h"

using namespace eng;

TEST(Math, YawAndPitchTurnForwardAsDocumented) {
  ExpectVec(math::Euler(0, 90, 0) * Vec3(0, 0, 1), Vec3(1, 0, 0));
  ExpectVec(math::Euler(0, 30, 0) * Vec3(0, 0, 1), Vec3(0.5f, 0, 0.8660254f));
  ExpectVec(math::Euler(90, 0, 0) * Vec3(0, 0, 1), Vec3(0, -1, 0));
}

TEST(Math, EulerOrderIsZThenXThenY) {
  // Roll 90 then pitch 90: right (1,0,0) -> z roll -> (0,1,0) -> x pitch -> (0,0,1) -> y 0.
  ExpectVec(math::Euler(90, 0, 90) * Vec3(1, 0, 0), Vec3(0, 0, 1));
  const Quat q = math::Euler(10, 20, 30);
  const Quat manual = math::AngleAxis(20, {0, 1, 0}) * math::AngleAxis(10, {1, 0, 0}) * math::AngleAxis(30, {0, 0, 1});
  // q and -q are the same rotation, so the sign of the dot product does not matter.
  EXPECT_NEAR(std::abs(glm::dot(q, manual)), 1.0f, 1e-6f);
}

TEST(Math, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{0, -60, 0}, {0, 300, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, 370, -30}, {350, 10, 330}},
      {{0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) ExpectVec(math::EulerAngles(math::Euler(c.in)), c.out, 1e-3f);
}

TEST(Math, LookRotationAndZeroForward) {
  const Quat q = math::LookRotation(Vec3(1, 0, 0), Vec3(0, 1, 0));
  ExpectVec(math::Forward(q), Vec3(1, 0, 0));
  ExpectVec(math::Up(q), Vec3(0, 1, 0));
  // Right is up × forward: (0,1,0) × (1,0,0) = (0,0,-1).
  ExpectVec(math::Right(q), Vec3(0, 0, -1));
  const Quat id = math::LookRotation(Vec3(0), Vec3(0, 1, 0));
  EXPECT_FLOAT_EQ(id.w, 1.0f);
}

TEST(Math, AnglesTheShortWay) {
  EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(math::DeltaAngle(10, 350), -20);
  // An exact half turn comes out as +180, not -180.
  EXPECT_FLOAT_EQ(math::DeltaAngle(0, 180), 180);
  EXPECT_FLOAT_EQ(math::MoveTowardsAngle(350, 10, 5), 355);
  // The gap is 20, so a step of 50 stops at the target.
  EXPECT_FLOAT_EQ(math::MoveTowardsAngle(350, 10, 50), 10);
}

TEST(Math, ClampedInterpolationAndApproximateEquality) {
  EXPECT_FLOAT_EQ(math::Lerp(0, 10, 2), 10);
  EXPECT_FLOAT_EQ(math::Lerp(0, 10, -1), 0);
  EXPECT_TRUE(math::Approximately(Vec3(0), Vec3(1e-6f, 0, 0)));
  EXPECT_FALSE(math::Approximately(Vec3(0), Vec3(1e-4f, 0, 0)));
}

TEST(Math, VectorTextForm) {
  EXPECT_EQ(math::ToString(Vec3(100, 0, -1.5f)), "(100.0, 0.0, -1.5)");
  // Halves round away from zero: 1.25 is exact in binary, and rounding to even would print 1.2.
  EXPECT_EQ(math::ToString(Vec3(0.04f, 1.25f, 33)), "(0.0, 1.3, 33.0)");
}
