#pragma once
// The seedable random source shared by the whole game, so that tests and
// replays are repeatable.

#include <cstdint>

namespace eng::random {

void Seed(std::uint64_t seed);
// A value in [0, 1], both ends included.
float Value();
// A float in [a, b], both ends included.
float Range(float a, float b);
// An integer in [a, b), b excluded; a when b <= a.
int Range(int a, int b);

}  // namespace eng::random
