/*
 * Cuts the text in one left-to-right pass and copies each piece into its own string, so the result
 * doesn't depend on the viewed buffer.
 */
#include "engine/core/split_text.h"

namespace eng {

std::vector<std::string> SplitText(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string_view::npos; start = end + 1) {
        parts.emplace_back(text.substr(start, end - start));
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

}  // namespace eng
