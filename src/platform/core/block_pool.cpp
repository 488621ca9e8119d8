#include "platform/core/block_pool.h"

#include <array>
#include <mutex>
#include <new>

namespace eng {

namespace {

constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 16;  // up to 1 KB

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
  {
    std::lock_guard lock(pool.mutex);
    if (FreeBlock* b = pool.free[c]) {
      pool.free[c] = b->next;
      return b;
    }
  }
  return ::operator new((c + 1) * kClass);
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
