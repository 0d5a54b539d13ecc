#pragma once
// Splitting text at a separator, the way the game's tables list several values in
// one cell ("SFX:pop:loud", "#BF322F+#685375", "1,2,3").

#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// The parts of `text` between `separator`s, in order and with empty parts kept:
/// "a:b" gives {"a", "b"}, "a::" gives {"a", "", ""}, "" gives {""}.
std::vector<std::string> SplitText(std::string_view text, char separator);

}  // namespace eng
