#pragma once
// Small heap blocks, recycled: the tweens of coins flying and goods jumping
// and the frames of the routines that drive them come and go all through a
// run, and each would otherwise be a heap allocation. Blocks come in size
// classes of 64 bytes up to 1 KB, taken from the heap in 16 KB slabs, and go
// back to a free list of their class, never to the heap; the lists hold at
// most what the most blocks alive at once needed, rounded up to a slab.
// Larger blocks go to the heap. Thread-safe (a scene may load
// on another thread).
//
//   std::allocate_shared<MyTween>(BlockPoolAllocator<MyTween>(), ...)
//   static void* operator new(std::size_t n) { return BlockPoolAllocate(n); }

#include <cstddef>

namespace eng {

void* BlockPoolAllocate(std::size_t bytes);
// `bytes` as asked when the block was allocated.
void BlockPoolFree(void* block, std::size_t bytes);

template <class T>
struct BlockPoolAllocator {
  using value_type = T;
  BlockPoolAllocator() = default;
  template <class U>
  BlockPoolAllocator(const BlockPoolAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(BlockPoolAllocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { BlockPoolFree(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const BlockPoolAllocator<U>&) const {
    return true;
  }
};

}  // namespace eng
