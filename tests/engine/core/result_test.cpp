// Result: a value or the reason there is none, moved out without copies.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/result.h"

namespace eng {
namespace {

// Both returns convert implicitly: Fail carries the reason, a plain int the value.
Result<int> ParseDigit(char c) {
    if (c < '0' || c > '9') return Fail(std::string("not a digit: ") + c);
    return c - '0';
}

Status Check(bool good) {
    if (!good) return Fail("bad");
    // An empty Status means success.
    return {};
}

TEST(ResultTest, CarriesAValueOrTheReason) {
    Result<int> seven = ParseDigit('7');
    ASSERT_TRUE(seven);
    EXPECT_EQ(*seven, 7);
    EXPECT_TRUE(seven.Error().empty());

    Result<int> x = ParseDigit('x');
    EXPECT_FALSE(x);
    EXPECT_EQ(x.Error(), "not a digit: x");
    EXPECT_EQ(x.ValueOr(-1), -1);

    EXPECT_TRUE(Check(true).Ok());
    EXPECT_EQ(Check(false).Error(), "bad");
}

TEST(ResultTest, AMoveOnlyValueMovesOutAndAFailedOneAsserts) {
    Result<std::unique_ptr<int>> held = std::make_unique<int>(4);
    // Value is called on an rvalue so that the pointer moves out; a unique_ptr could not be
    // copied.
    std::unique_ptr<int> taken = std::move(held).Value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 4);

    // The handler throws so that asking a failed result for its value leaves the call as an
    // exception the test can catch. The old handler goes back afterwards, because it is shared by
    // the whole process.
    AssertHandler old = SetAssertHandler([](const char* expr, const char*, int) { throw std::logic_error(expr); });
    Result<std::string> failed = Fail("missing");
    EXPECT_THROW((void)failed.Value(), std::logic_error);
    SetAssertHandler(std::move(old));
}

}  // namespace
}  // namespace eng
