// The block pool hands back the blocks given up, by size class, and
// leaves blocks too large for its classes to the heap.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/block_pool.h"

using namespace eng;

TEST(BlockPool, AFreedBlockIsHandedOutAgainForItsSizeClassOnly) {
  void* a = BlockPoolAllocate(100);
  void* b = BlockPoolAllocate(120);  // the same 128-byte class
  ASSERT_NE(a, b);
  std::memset(a, 0xAB, 100);
  std::memset(b, 0xCD, 120);
  BlockPoolFree(a, 100);
  void* other = BlockPoolAllocate(40);  // another class: not a's block
  EXPECT_NE(other, a);
  EXPECT_EQ(BlockPoolAllocate(128), a) << "the class's last freed block first";
  BlockPoolFree(other, 40);
  BlockPoolFree(a, 128);
  BlockPoolFree(b, 120);
  // Larger than the classes: the heap's, usable and freed.
  void* big = BlockPoolAllocate(4096);
  std::memset(big, 0, 4096);
  BlockPoolFree(big, 4096);
  BlockPoolFree(nullptr, 64);
}

TEST(BlockPool, SharedObjectsRecycleTheirBlock) {
  struct Thing {
    double values[6];
  };
  const void* first = nullptr;
  {
    auto p = std::allocate_shared<Thing>(BlockPoolAllocator<Thing>());
    first = p.get();
  }
  auto q = std::allocate_shared<Thing>(BlockPoolAllocator<Thing>());
  EXPECT_EQ(q.get(), first);
}

// Blocks cut from one slab, and from the next when it runs out: every live
// block keeps what was written into it, whatever its neighbours hold.
TEST(BlockPool, LiveBlocksOfEveryClassNeverOverlap) {
  struct Live {
    unsigned char* p;
    std::size_t bytes;
    unsigned char mark;
  };
  std::vector<Live> live;
  for (std::size_t bytes : {1u, 64u, 65u, 500u, 1024u}) {
    for (int i = 0; i < 600; ++i) {
      auto* p = static_cast<unsigned char*>(BlockPoolAllocate(bytes));
      const auto mark = static_cast<unsigned char>(live.size() * 7 + 1);
      std::memset(p, mark, bytes);
      live.push_back({p, bytes, mark});
    }
  }
  for (const Live& l : live) {
    for (std::size_t i = 0; i < l.bytes; ++i) ASSERT_EQ(l.p[i], l.mark) << l.bytes << "-byte block";
  }
  for (const Live& l : live) BlockPoolFree(l.p, l.bytes);
}
