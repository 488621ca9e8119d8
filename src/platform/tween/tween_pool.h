#pragma once
// Storage for tweens, recycled: coins fly and goods jump all through a run,
// and each tween (with its shared handle's counts, in one block) would
// otherwise be a heap allocation or more. Blocks come in size classes of 64
// bytes up to 512 and go back to a free list of their class, never to the
// heap; the lists hold at most what the most tweens alive at once needed.
// Larger blocks go to the heap. Thread-safe (a scene may load on another
// thread).
//
//   std::allocate_shared<MyTween>(TweenPoolAllocator<MyTween>(), ...)

#include <cstddef>

namespace eng {

void* TweenPoolAllocate(std::size_t bytes);
void TweenPoolFree(void* block, std::size_t bytes);

template <class T>
struct TweenPoolAllocator {
  using value_type = T;
  TweenPoolAllocator() = default;
  template <class U>
  TweenPoolAllocator(const TweenPoolAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(TweenPoolAllocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { TweenPoolFree(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const TweenPoolAllocator<U>&) const {
    return true;
  }
};

}  // namespace eng
