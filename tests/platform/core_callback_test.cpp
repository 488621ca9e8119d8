// Callbacks keep small closures inside and large ones in the block pool:
// either way a closure is called, moved and destroyed exactly as held.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "platform/core/callback.h"

using namespace eng;

namespace {

// A closure of the given payload size that counts its calls in `calls`;
// `life` tells when it (and every copy or move of it) is gone.
template <std::size_t N>
Callback Counting(const std::shared_ptr<int>& calls) {
  std::array<char, N> payload{};
  payload[N - 1] = 1;
  return Callback([calls, payload] { *calls += payload[N - 1]; });
}

template <std::size_t N>
void CalledMovedAndDestroyedOnce() {
  auto calls = std::make_shared<int>(0);
  {
    Callback a = Counting<N>(calls);
    ASSERT_TRUE(a);
    a();
    Callback b = std::move(a);
    EXPECT_FALSE(a) << "a moved-from callback is empty";
    a();  // does nothing
    b();
    Callback c;
    c = std::move(b);
    c();
    EXPECT_EQ(*calls, 3);
    EXPECT_EQ(calls.use_count(), 2) << "one closure alive, however often it moved";
    c = nullptr;
    EXPECT_EQ(calls.use_count(), 1);
    c = Counting<N>(calls);
  }
  EXPECT_EQ(calls.use_count(), 1) << "destroyed with its callback";
}

}  // namespace

TEST(Callback, SmallAndLargeClosuresLiveAsLongAsTheirCallback) {
  CalledMovedAndDestroyedOnce<1>();
  CalledMovedAndDestroyedOnce<Callback::kInline - sizeof(std::shared_ptr<int>)>();  // just fits inside
  CalledMovedAndDestroyedOnce<Callback::kInline>();                                // just does not
  CalledMovedAndDestroyedOnce<4000>();                                              // past the pool's classes
}

TEST(Callback, EmptyCallablesMakeEmptyCallbacks) {
  EXPECT_FALSE(Callback(std::function<void()>()));
  void (*none)() = nullptr;
  EXPECT_FALSE(Callback(none));
  EXPECT_FALSE(Callback(nullptr));
  int hits = 0;
  Callback wrapped(std::function<void()>([&] { ++hits; }));
  ASSERT_TRUE(wrapped);
  wrapped();
  EXPECT_EQ(hits, 1);
}

// A callback may replace the slot it was called from (a tween's own
// completion callback setting the next one).
TEST(Callback, AClosureMayBeMovedOutWhileItRuns) {
  int order = 0;
  Callback slot;
  slot = Callback([&] {
    order = order * 10 + 1;
    slot = Callback([&] { order = order * 10 + 2; });
  });
  Callback running = std::move(slot);
  running();
  ASSERT_TRUE(slot);
  slot();
  EXPECT_EQ(order, 12);
}
