/*
 * Draws all values from one engine with a fixed starting seed, so the same calls in the same order
 * repeat.
 */
#include "platform/core/random.h"

#include <random>

namespace eng::random {

namespace {
std::mt19937_64& Engine() {
  static std::mt19937_64 engine(0x7261696cULL);
  return engine;
}
}  // namespace

void Seed(std::uint64_t seed) { Engine().seed(seed); }

float Value() {
  // 2^24 + 1 outcomes so that both 0 and 1 can come out.
  std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
  // A float holds every integer up to 2^24 exactly, so the division starts from an unrounded
  // value.
  return static_cast<float>(d(Engine())) / static_cast<float>(1u << 24);
}

float Range(float a, float b) { return a + (b - a) * Value(); }

int Range(int a, int b) {
  if (b <= a) return a;
  // The distribution includes both ends: Range(0, 3) draws from 0 to 2.
  std::uniform_int_distribution<int> d(a, b - 1);
  return d(Engine());
}

}  // namespace eng::random
