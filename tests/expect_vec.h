#pragma once
// One check for vectors in every suite: each component within a tolerance,
// so a failure names the component that is off.

#include <gtest/gtest.h>

#include "platform/core/math.h"

template <int N>
void ExpectVec(const glm::vec<N, float>& actual, const glm::vec<N, float>& expected, float tolerance = 1e-4f) {
  for (int i = 0; i < N; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}
