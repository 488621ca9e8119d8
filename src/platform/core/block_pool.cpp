#include "platform/core/block_pool.h"

#include <array>
#include <mutex>
#include <new>

namespace eng {

namespace {

constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 16;  // up to 1 KB
// An empty class takes a slab of blocks from the heap at once, so that the
// first run's new tweens, routine frames and trigger pairs cost one heap
// allocation per slab rather than one each.
constexpr std::size_t kSlab = 16 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::mutex mutex;
  std::array<FreeBlock*, kClasses> free{};
};

Pool& ThePool() {
  static Pool* pool = new Pool();  // never destroyed: blocks may be freed during static destruction
  return *pool;
}

std::size_t ClassOf(std::size_t bytes) { return (bytes + kClass - 1) / kClass - 1; }

}  // namespace

void* BlockPoolAllocate(std::size_t bytes) {
  if (bytes == 0 || ClassOf(bytes) >= kClasses) return ::operator new(bytes);
  const std::size_t c = ClassOf(bytes);
  Pool& pool = ThePool();
  const std::size_t size = (c + 1) * kClass;
  std::lock_guard lock(pool.mutex);
  if (!pool.free[c]) {
    auto* slab = static_cast<char*>(::operator new(kSlab));  // never freed: its blocks are the class's
    for (std::size_t at = kSlab / size * size; at >= size; at -= size) {
      auto* b = reinterpret_cast<FreeBlock*>(slab + at - size);
      b->next = pool.free[c];
      pool.free[c] = b;
    }
  }
  FreeBlock* b = pool.free[c];
  pool.free[c] = b->next;
  return b;
}

void BlockPoolFree(void* block, std::size_t bytes) {
  if (!block) return;
  if (bytes == 0 || ClassOf(bytes) >= kClasses) {
    ::operator delete(block);
    return;
  }
  const std::size_t c = ClassOf(bytes);
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  auto* b = static_cast<FreeBlock*>(block);
  b->next = pool.free[c];
  pool.free[c] = b;
}

}  // namespace eng
