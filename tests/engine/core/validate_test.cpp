// The costly invariant checks run only in validating builds, and the condition is
// not even evaluated in the others (a check may walk a whole tree).

#include <gtest/gtest.h>

#include <string>

#include "engine/core/assert.h"

namespace eng {
namespace {

TEST(ValidateTest, ChecksOnlyInValidatingBuildsAndReportsTheCondition) {
    std::string failed;
    AssertHandler old = SetAssertHandler([&](const char* expr, const char*, int) { failed = expr; });
    int evaluated = 0;
    ENG_VALIDATE(++evaluated > 0 && "holds");
    ENG_VALIDATE(++evaluated < 0 && "broken");
    SetAssertHandler(std::move(old));
    if (kValidate) {
        EXPECT_EQ(evaluated, 2);
        EXPECT_NE(failed.find("broken"), std::string::npos) << failed;
    } else {
        EXPECT_EQ(evaluated, 0);
        EXPECT_TRUE(failed.empty());
    }
}

}  // namespace
}  // namespace eng
