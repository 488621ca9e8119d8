#pragma once
// Counts every call of the global operator new in the benchmark program, so
// a benchmark can report the heap allocations of the code it times.

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

}  // namespace bench
