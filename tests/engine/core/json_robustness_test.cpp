// JSON from damaged files: nesting too deep to write out again is refused at the
// parse, and the lenient readers of strings, colours and vectors take values of
// any type without throwing.

#include <gtest/gtest.h>

#include <string>

#include "engine/json/json.h"

namespace {

using eng::Json;

TEST(JsonRobustnessTest, NestingBeyondTheLimitIsRefusedAndBracketsInStringsDoNotCount) {
    std::string error;
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    EXPECT_FALSE(eng::ParseJson(deep, &error));
    EXPECT_NE(error.find("nested deeper than 512"), std::string::npos) << error;

    const std::string fine = std::string(512, '[') + std::string(512, ']');
    EXPECT_TRUE(eng::ParseJson(fine));
    const std::string quoted = R"({"name":")" + std::string(5000, '[') + R"(\"{"})";
    ASSERT_TRUE(eng::ParseJson(quoted, &error)) << error;
}

TEST(JsonRobustnessTest, LenientReadersTakeValuesOfAnyType) {
    const Json odd[] = {nullptr, true, 3, -1e300, 1e300, "x", "#zz00GG", "#12", Json::array(), Json::object(),
                        Json::array({Json::object(), "a", nullptr, 1e300}), Json{{"r", 1}}};
    for (const Json& value : odd) {
        SCOPED_TRACE(value.dump());
        EXPECT_NO_THROW(value.get<eng::Color>());
        EXPECT_NO_THROW(value.get<eng::Vec2>());
        EXPECT_NO_THROW(value.get<eng::Vec3>());
        EXPECT_NO_THROW(value.get<eng::Vec4>());
        EXPECT_NO_THROW(value.get<eng::Quat>());
        const Json holder = {{"name", value}};
        const std::string expected = value.is_string() ? value.get<std::string>() : "fallback";
        EXPECT_EQ(eng::JsonStringOr(holder, "name", "fallback"), expected);
        EXPECT_EQ(eng::JsonStringOr(value, "name", "fallback"), "fallback");
    }
    // Out of the float range reads as the largest float, not as infinity or garbage.
    EXPECT_EQ(Json::array({1e300, -1e300}).get<eng::Vec2>(), eng::Vec2(3.4028235e38f, -3.4028235e38f));
    // A damaged hex pair reads as full intensity; the good pairs keep their value.
    const eng::Color c = Json("#zz8000").get<eng::Color>();
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
}

}  // namespace
