// JSON from damaged files: nesting too deep to write out again is refused at the
// parse, the lenient readers of strings and vectors take values of any type, and
// a damaged colour is refused with a message that says what was found.

#include <gtest/gtest.h>

#include <string>

#include "engine/json/json.h"

namespace {

using eng::Json;

TEST(JsonRobustnessTest, NestingBeyondTheLimitIsRefusedAndBracketsInStringsDoNotCount) {
    std::string error;
    // A million matched pairs, so depth is the only reason to refuse the text, and the parser has
    // to say so in its message instead of overflowing the stack.
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    EXPECT_FALSE(eng::ParseJson(deep, &error));
    EXPECT_NE(error.find("nested deeper than 512"), std::string::npos) << error;

    // The limit is inclusive: 512 nested arrays still parse, and only a deeper text is refused.
    const std::string fine = std::string(512, '[') + std::string(512, ']');
    EXPECT_TRUE(eng::ParseJson(fine));
    // The value is 5000 opening brackets, an escaped quote and a brace, all inside one string. A
    // depth count that ignored strings would reach 5001, and one that took the escaped quote for
    // the string's end would go on counting at the brace after it.
    const std::string quoted = R"({"name":")" + std::string(5000, '[') + R"(\"{"})";
    ASSERT_TRUE(eng::ParseJson(quoted, &error)) << error;
}

TEST(JsonRobustnessTest, WholeNumbersConvertOnlyWhenTheTypeHoldsThem) {
    using eng::WholeNumber;
    EXPECT_EQ(WholeNumber<uint32_t>(Json(4294967295u)), 4294967295u);
    // A number stored as floating point still converts when it has no fraction.
    EXPECT_EQ(WholeNumber<uint32_t>(Json(12.0)), 12u);
    EXPECT_EQ(WholeNumber<int>(Json(-2147483648.0)), INT32_MIN);
    // Written as a subtraction because 9223372036854775808 does not fit a long long, so the
    // minimum cannot be spelled as one negated literal.
    EXPECT_EQ(WholeNumber<int64_t>(Json(-9223372036854775807LL - 1)), INT64_MIN);
    const struct {
        Json value;
        const char* why;
    } refused[] = {{Json(3e40), "far out of range"},
                   {Json(4294967296.0), "one past uint32_t"},
                   {Json(4294967296LL), "one past uint32_t, as an integer"},
                   {Json(-1), "negative"},
                   {Json(0.5), "a fraction"},
                   {Json(std::nan("")), "not a number"},
                   {Json("7"), "a string"}};
    for (const auto& r : refused) EXPECT_FALSE(WholeNumber<uint32_t>(r.value)) << r.why;
    // 2^63 is exact as a double but one more than INT64_MAX. Turning INT64_MAX into a double
    // rounds it up to 2^63, so a plain "not greater than the maximum" test would let this value
    // through. The next line has the same trap at 2^64 for uint64_t.
    EXPECT_FALSE(WholeNumber<int64_t>(Json(9223372036854775808.0))) << "2^63 rounds to no int64_t";
    EXPECT_FALSE(WholeNumber<uint64_t>(Json(18446744073709551616.0))) << "2^64";
}

TEST(JsonRobustnessTest, LenientReadersTakeValuesOfAnyType) {
    const Json odd[] = {nullptr,
                        true,
                        3,
                        -1e300,
                        1e300,
                        "x",
                        "#zz00GG",
                        "#12",
                        Json::array(),
                        Json::object(),
                        Json::array({Json::object(), "a", nullptr, 1e300}),
                        Json{{"r", 1}}};
    for (const Json& value : odd) {
        SCOPED_TRACE(value.dump());
        EXPECT_NO_THROW(value.get<eng::Vec2>());
        EXPECT_NO_THROW(value.get<eng::Vec3>());
        EXPECT_NO_THROW(value.get<eng::Vec4>());
        EXPECT_NO_THROW(value.get<eng::Quat>());
        const Json holder = {{"name", value}};
        // Only a string is handed back as it is; a number, null, array or object under the key
        // gives the fallback and is not turned into text.
        const std::string expected = value.is_string() ? value.get<std::string>() : "fallback";
        EXPECT_EQ(eng::JsonStringOr(holder, "name", "fallback"), expected);
        // Here the value itself stands where the holder object should be. None of them has a
        // "name" key, and most are not objects at all, so each gives the fallback.
        EXPECT_EQ(eng::JsonStringOr(value, "name", "fallback"), "fallback");
    }
    // Out of the float range reads as the largest float, not as infinity or garbage.
    EXPECT_EQ(Json::array({1e300, -1e300}).get<eng::Vec2>(), eng::Vec2(3.4028235e38f, -3.4028235e38f));
    // Colours: arrays of anything and hex texts read; anything else is refused.
    for (const Json& good : {Json::array(), Json::array({"a", nullptr}), Json("#12"), Json("x"), Json("#ff8000")}) {
        EXPECT_NO_THROW(good.get<eng::Color>()) << good.dump();
    }
    // All of these but "green-ish" are also among the odd values above, which the vector and
    // quaternion readers take without throwing; the colour reader is the strict one.
    for (const Json& bad : {Json(nullptr), Json(true), Json(3), Json::object(), Json("#zz00GG"), Json("green-ish")}) {
        EXPECT_THROW(bad.get<eng::Color>(), std::invalid_argument) << bad.dump();
    }
    try {
        // The text is 5003 characters long, so a message under 200 cannot hold it whole. The try
        // block is there because EXPECT_THROW alone would not show the message.
        Json(std::string("#zz") + std::string(5000, '0')).get<eng::Color>();
        ADD_FAILURE() << "a damaged colour must be refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_LT(std::string(e.what()).size(), 200u) << "quoted only in part";
    }
}

}  // namespace
