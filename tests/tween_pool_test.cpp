// The tween pool hands back the blocks tweens gave up, by size class, and
// leaves blocks too large for its classes to the heap.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/tween/tween_pool.h"

using namespace eng;

TEST(TweenPool, AFreedBlockIsHandedOutAgainForItsSizeClassOnly) {
  void* a = TweenPoolAllocate(100);
  void* b = TweenPoolAllocate(120);  // the same 128-byte class
  ASSERT_NE(a, b);
  std::memset(a, 0xAB, 100);
  std::memset(b, 0xCD, 120);
  TweenPoolFree(a, 100);
  void* other = TweenPoolAllocate(40);  // another class: not a's block
  EXPECT_NE(other, a);
  EXPECT_EQ(TweenPoolAllocate(128), a) << "the class's last freed block first";
  TweenPoolFree(other, 40);
  TweenPoolFree(a, 128);
  TweenPoolFree(b, 120);
  // Larger than the classes: the heap's, usable and freed.
  void* big = TweenPoolAllocate(4096);
  std::memset(big, 0, 4096);
  TweenPoolFree(big, 4096);
  TweenPoolFree(nullptr, 64);
}

TEST(TweenPool, SharedTweensRecycleTheirBlock) {
  struct Thing {
    double values[6];
  };
  const void* first = nullptr;
  {
    auto p = std::allocate_shared<Thing>(TweenPoolAllocator<Thing>());
    first = p.get();
  }
  auto q = std::allocate_shared<Thing>(TweenPoolAllocator<Thing>());
  EXPECT_EQ(q.get(), first);
}
