#pragma once
// Counts every heap allocation of the benchmark program: each form of the
// global operator new, and malloc, calloc, realloc and the aligned C
// allocators (which SQLite, Bullet and the C libraries call), so a
// benchmark can report the allocations of the code it times. Counted for the
// whole process and for the calling thread alone (the main thread's frames,
// apart from worker threads). Under a sanitizer only operator new is
// counted: the sanitizer owns malloc.

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();
std::uint64_t ThreadAllocationCount();

}  // namespace bench
