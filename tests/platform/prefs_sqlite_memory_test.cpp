/*
 * Checks the memory functions handed to SQLite by calling them directly through their table, then
 * runs a preference store on them. Fill and Holds write and verify a byte pattern, which shows
 * lost contents, blocks that overlap and room that was promised but is not usable. The tests cover
 * block sizes, reuse after a free, resizing and many live blocks, and the last one installs the
 * functions before it opens its store.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/prefs/preference_store.h"
#include "platform/prefs/sqlite_memory.h"

using namespace eng;

namespace {

const sqlite3_mem_methods& M() { return RecycledSqliteMemory(); }

// Byte i gets seed + i, wrapping at 256: with seed 7 the bytes run 7, 8, 9 and so on, and byte 249
// is 0.
void Fill(void* p, int n, unsigned char seed) {
  auto* b = static_cast<unsigned char*>(p);
  for (int i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(seed + i);
}

bool Holds(const void* p, int n, unsigned char seed) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (int i = 0; i < n; ++i) {
    if (b[i] != static_cast<unsigned char>(seed + i)) return false;
  }
  return true;
}

}  // namespace

// Sizes at and around the class edges, and past the largest class.
TEST(RecycledSqliteMemory, BlocksHoldWhatWasAskedAndSayTheirSize) {
  for (int n : {1, 15, 16, 17, 48, 49, 1000, 4096, 4112, 65519, 65520, 65521, 200000}) {
    SCOPED_TRACE(n);
    void* p = M().xMalloc(n);
    ASSERT_NE(p, nullptr);
    // SQLite requires its allocator to return memory aligned to 8 bytes.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 8, 0u);
    const int size = M().xSize(p);
    EXPECT_GE(size, n);
    EXPECT_EQ(M().xRoundup(n), size) << "SQLite is promised the room it gets";
    Fill(p, size, 7);  // the whole promised room is usable
    EXPECT_TRUE(Holds(p, size, 7));
    M().xFree(p);
  }
}

TEST(RecycledSqliteMemory, AFreedBlockIsReusedForItsClassOnly) {
  void* a = M().xMalloc(300);
  M().xFree(a);
  void* other = M().xMalloc(3000);
  // Block a is free at this point, so only the difference in size keeps it from being handed out
  // here.
  EXPECT_NE(other, a) << "a block of another class";
  void* again = M().xMalloc(290);
  // 290 and 300 bytes round up to the same class, so the freed block comes straight back.
  EXPECT_EQ(again, a) << "the same class is served from the free list";
  M().xFree(again);
  M().xFree(other);
}

TEST(RecycledSqliteMemory, ReallocKeepsTheContents) {
  struct Case {
    int from, to;
  };
  for (const Case c : {Case{20, 10}, Case{20, 40}, Case{100, 5000}, Case{5000, 100000}, Case{100000, 300000},
                       Case{100000, 50}}) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    void* p = M().xMalloc(c.from);
    ASSERT_NE(p, nullptr);
    Fill(p, c.from, 3);
    void* q = M().xRealloc(p, c.to);
    ASSERT_NE(q, nullptr);
    EXPECT_GE(M().xSize(q), c.to);
    // Only the shorter length can survive: 10 bytes for 20 -> 10, 100 bytes for 100 -> 5000.
    EXPECT_TRUE(Holds(q, std::min(c.from, c.to), 3));
    M().xFree(q);
  }
  // The edge cases: zero bytes gives null, null has size 0 and may be freed, and resizing null
  // allocates.
  EXPECT_EQ(M().xMalloc(0), nullptr);
  EXPECT_EQ(M().xSize(nullptr), 0);
  M().xFree(nullptr);
  void* fresh = M().xRealloc(nullptr, 64);
  EXPECT_GE(M().xSize(fresh), 64);
  M().xFree(fresh);
}

// Many blocks alive at once, freed in another order: none overlaps another.
TEST(RecycledSqliteMemory, LiveBlocksNeverOverlap) {
  std::vector<void*> live;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 200; ++i) {
      void* p = M().xMalloc(16 + (i * 37) % 2000);
      // Fills the whole block, not just the bytes asked for, so an overlap in the rounded-up part
      // shows too.
      Fill(p, M().xSize(p), static_cast<unsigned char>(i));
      live.push_back(p);
    }
    for (std::size_t i = 0; i < live.size(); ++i) {
      ASSERT_TRUE(Holds(live[i], M().xSize(live[i]), static_cast<unsigned char>(i % 200))) << i;
    }
    // Every second block goes first and the rest after, so the next round draws on free lists in a
    // mixed order.
    for (std::size_t i = 0; i < live.size(); i += 2) M().xFree(live[i]);
    std::vector<void*> kept;
    for (std::size_t i = 1; i < live.size(); i += 2) kept.push_back(live[i]);
    for (void* p : kept) M().xFree(p);
    live.clear();
  }
}

// The store runs on the recycled blocks when it is the first to start SQLite.
TEST(RecycledSqliteMemory, TheStoreWorksOnIt) {
  UseRecycledSqliteMemory();
  auto store = PreferenceStore::OpenInMemory();
  // Twenty keys are each overwritten ten times with longer text. The last write to k19 is at i =
  // 199, with 100 + 199 * 40 = 8060 characters.
  for (int i = 0; i < 200; ++i) store->SetString("k" + std::to_string(i % 20), std::string(100 + i * 40, 'x'));
  EXPECT_EQ(store->GetString("k19", ""), std::string(100 + 199 * 40, 'x'));
}
