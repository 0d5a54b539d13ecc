#pragma once
// Moving a process's small private mappings onto fresh anonymous memory, with
// the same contents at the same addresses.
//
// A forked copy shares its parent's pages, and the kernel links every mapping
// of the copy to the bookkeeping of each ancestor that still has descendants:
// a kept game is a copy of a copy of a kept game ..., one generation a search
// round, so the later a state, the longer each of its mappings' chains and the
// dearer every fork and exit of its attempts (measured: a fork at forty
// generations costs four times one at none). A mapping moved onto fresh memory
// starts a chain of its own. The process's libraries hold most of its mappings
// (each a few pages of data), so those are the ones worth moving; the heap's few
// large mappings are left where they are (copying them costs more than their
// chains).

#include <cstddef>

namespace autoplay {

struct FreshMemoryResult {
    int moved = 0;     ///< mappings moved onto fresh memory
    size_t bytes = 0;  ///< bytes copied
};

/// Whether this build moves anything (not on other systems, nor in sanitized builds).
bool CanMoveToFreshMemory();

/// Moves every private, readable, non-executable mapping of at most `largest`
/// bytes that holds pages of its own onto fresh memory (never the stack or the
/// heap's own mapping).
/// Neighbours of one protection move as one mapping. Only for a process that
/// runs one thread. Does nothing where the system cannot say what is mapped.
FreshMemoryResult MoveSmallMappingsToFreshMemory(size_t largest);

}  // namespace autoplay
