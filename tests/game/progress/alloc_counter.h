#pragma once
// Heap blocks of this test program: every global operator new and delete goes
// through a counter, so a test can show that repeating something leaves no
// blocks behind.

#include <atomic>
#include <cstdint>

namespace gametest {

extern std::atomic<int64_t> gNews;
extern std::atomic<int64_t> gDeletes;

/// Blocks from operator new not yet given back.
inline int64_t LiveBlocks() { return gNews.load() - gDeletes.load(); }

}  // namespace gametest
