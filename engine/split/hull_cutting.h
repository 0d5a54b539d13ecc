#pragma once
// Cutting hulls by several planes in turn, the way breakable objects break.

#include <span>
#include <vector>

#include "engine/split/hull.h"

namespace eng {

/// For each plane in order: every hull present at that moment is taken from the
/// front of the list, split, and its non-empty pieces appended (positive first,
/// then negative). A plane that misses a hull leaves it whole, moved to the end.
/// Empty or null hulls in `hulls` are dropped. Returns the final list.
std::vector<HullPtr> CutHulls(std::vector<HullPtr> hulls, std::span<const LocalPlane> planes,
                              const SplitOptions& options = {});

}  // namespace eng
