#pragma once
#include <atomic>

namespace tweentest {
/// Heap allocations made by the program so far (see alloc_counter.cpp).
extern std::atomic<long> gAllocations;
}  // namespace tweentest
