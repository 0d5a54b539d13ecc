#pragma once
// Counts the heap allocations of a whole program: alloc_counter.cpp replaces the
// global operator new (every form), so every C++ allocation (ours, the standard
// library's, Bullet's through new) goes through one counter. C allocations
// (malloc in SDL, Mesa, Bullet's aligned allocator) are not seen.
//
// Only the programs that link the `corvelle_alloc_counter` library count: the
// tests that show a frame path allocates nothing or that repeating something
// leaves no blocks behind, and the bench binary.

#include <cstdint>

namespace testsupport {

/// Operator new calls (of every form) since the process started.
uint64_t AllocationCount();
/// Blocks given back through operator delete (of every form) since the start.
uint64_t FreeCount();
/// Blocks from operator new not given back yet.
inline int64_t LiveBlocks() { return static_cast<int64_t>(AllocationCount() - FreeCount()); }

}  // namespace testsupport
