// Splitting table cells at a separator: empty parts are kept, so a cell's
// positions stay where the table put them.

#include "engine/core/split_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SplitText, KeepsEveryPartInOrderEmptyOnesIncluded) {
    struct Case {
        const char* text;
        char separator;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"SFX:pop:loud", ':', {"SFX", "pop", "loud"}},
        {"plain", ':', {"plain"}},
        {"", ':', {""}},
        {":", ':', {"", ""}},
        {"a::b:", ':', {"a", "", "b", ""}},
        {"#BF322F+#685375", '+', {"#BF322F", "#685375"}},
        {"1,2:3", ',', {"1", "2:3"}},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::SplitText(c.text, c.separator), c.parts) << '"' << c.text << '"';
}

}  // namespace
