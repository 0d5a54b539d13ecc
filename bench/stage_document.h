#pragma once
// Level documents for the stage benchmarks, written here so that a build of N
// objects means the same mix at every N: a pillar as tall as the level, the
// twelve object types of the catalogue in turn, 4 units apart, and a finish at
// the top (so the side decorations grow with the level too).

#include <string>

namespace bench {

/// A document of `objects` records (at least 2: the pillar and the finish).
std::string SyntheticLevelDocument(int objects);

}  // namespace bench
