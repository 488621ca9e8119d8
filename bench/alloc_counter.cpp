/*
 * Replaces the global operator new and delete and, without a sanitizer, the C allocation
 * functions, so that a call adds one to two counters before it reaches the underlying allocator.
 * The forms of new meet in Allocate, which goes on through the Raw functions. The counters only
 * grow and are not lowered by a free, so a caller takes the difference of two readings around the
 * code it measures.
 */
#include "alloc_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

// A sanitizer brings its own allocator and its own malloc: there only the
// forms of operator new are counted, on the sanitizer's malloc.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TL_OWN_C_ALLOCATORS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TL_OWN_C_ALLOCATORS 0
#endif
#endif
#ifndef TL_OWN_C_ALLOCATORS
#define TL_OWN_C_ALLOCATORS 1
#endif

#if TL_OWN_C_ALLOCATORS
// glibc's own allocator, under the names the hooks below forward to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t align, std::size_t size);
void __libc_free(void* p);
}
namespace {
// Straight to glibc, past the malloc defined below: that one counts too, and a single new would
// add two.
void* RawMalloc(std::size_t size) { return __libc_malloc(size); }
void* RawMemalign(std::size_t align, std::size_t size) { return __libc_memalign(align, size); }
void RawFree(void* p) { __libc_free(p); }
}  // namespace
#else
namespace {
void* RawMalloc(std::size_t size) { return std::malloc(size); }
void* RawMemalign(std::size_t align, std::size_t size) {
  // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 100 bytes
  // at 64 become 163 / 64 * 64 = 128.
  return std::aligned_alloc(align, (size + align - 1) / align * align);
}
void RawFree(void* p) { std::free(p); }
}  // namespace
#endif

namespace {

std::atomic<std::uint64_t> g_allocations{0};
// Plain data with no constructor: thread-local storage that needs no allocation itself.
thread_local std::uint64_t t_allocations = 0;

void Count() {
  // Relaxed is enough: the total must lose no increment, but no other data is ordered by it.
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  ++t_allocations;
}

void* Allocate(std::size_t size, std::size_t align) {
  // new must give a non-null pointer even for zero bytes, while malloc(0) may return null, which
  // would be taken for a failure below.
  if (size == 0) size = 1;
  Count();
  // The plain forms pass align 0 and so take malloc, whose blocks already suit max_align_t.
  void* p = align > alignof(std::max_align_t) ? RawMemalign(align, size) : RawMalloc(size);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

namespace bench {

std::uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
std::uint64_t ThreadAllocationCount() { return t_allocations; }

}  // namespace bench

#if TL_OWN_C_ALLOCATORS
// The C allocators: counted, then glibc's.
extern "C" {
void* malloc(std::size_t size) {
  Count();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  Count();
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  // One per call, whether the block grows in place, moves or is new.
  Count();
  return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
  Count();
  return __libc_memalign(align, size);
}
void* memalign(std::size_t align, std::size_t size) {
  Count();
  return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
  Count();
  void* p = __libc_memalign(align, size);
  // The error is the return value, and *out keeps its old value.
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
// Replaced together with malloc, so that blocks go back to the allocator they came from.
void free(void* p) { __libc_free(p); }
}
#endif

// Every form of new goes through Allocate; every delete back to free.
void* operator new(std::size_t size) { return Allocate(size, 0); }
void* operator new[](std::size_t size) { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return Allocate(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return Allocate(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // An exception leaving a noexcept function would end the program, so bad_alloc becomes null
  // here.
  try {
    return Allocate(size, 0);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size, 0);
  } catch (...) {
    return nullptr;
  }
}
// Size and alignment can be ignored in the forms below: free takes blocks from malloc and memalign
// alike.
void operator delete(void* p) noexcept { RawFree(p); }
void operator delete[](void* p) noexcept { RawFree(p); }
void operator delete(void* p, std::size_t) noexcept { RawFree(p); }
void operator delete[](void* p, std::size_t) noexcept { RawFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { RawFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { RawFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { RawFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { RawFree(p); }
