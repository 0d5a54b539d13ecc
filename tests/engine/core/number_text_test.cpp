/*
 * Checks number texts against hand-written values: formatting a float to seven significant digits,
 * parsing text strictly, and reading JSON values as text. The last test joins the two sides, since
 * a number gives the same float whether the JSON holds it as a string or as a number.
 */
#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "engine/json/number_text.h"

using namespace eng;

TEST(NumberText, GeneralFormatSevenDigits) {
    struct Case {
        float value;
        const char* text;
    };
    // The exponent form starts below 0.0001 and from 1E+07 on: 1234567 stays plain, while 12345678
    // has eight digits and rounds to 1.234568E+07.
    const Case cases[] = {
        {1, "1"},
        {-2, "-2"},
        {0.4f, "0.4"},
        {12.5f, "12.5"},
        {359.9999f, "359.9999"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {12345678.0f, "1.234568E+07"},
        {1234567.0f, "1234567"},
        {10000000.0f, "1E+07"},
        {0.1f, "0.1"},
        {-0.0f, "0"},
        {1.0f / 3.0f, "0.3333333"},
        {123.456789f, "123.4568"},
        {-0.000012345f, "-1.2345E-05"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.text) << c.value;
}

TEST(NumberText, StrictParsing) {
    EXPECT_EQ(ParseFloat("2.5"), 2.5f);
    EXPECT_EQ(ParseFloat(" -3 "), -3.0f);
    EXPECT_EQ(ParseFloat("1E-05"), 1e-5f);
    // Refused text gives no value at all, not 0; only ParseFloatOr0 falls back to 0.
    EXPECT_FALSE(ParseFloat("abc"));
    EXPECT_FALSE(ParseFloat("1.5x"));
    EXPECT_FALSE(ParseFloat(""));
    EXPECT_FALSE(ParseFloat("0x10"));
    EXPECT_FALSE(ParseFloat("nan"));
    EXPECT_EQ(ParseInt("1"), 1);
    EXPECT_FALSE(ParseInt("1.0"));
    EXPECT_FALSE(ParseInt("True"));
    EXPECT_EQ(ParseFloatOr0("junk"), 0.0f);
}

TEST(JsonText, ValuesReadThroughTheirText) {
    Json j = Json::parse(R"({"s":"2.5","n":2.5,"i":7,"t":true,"f":false,"neg":-12,"big":1e20})");
    EXPECT_EQ(*JsonTextAt(j, "s"), "2.5");
    EXPECT_EQ(*JsonTextAt(j, "n"), "2.5");
    EXPECT_EQ(*JsonTextAt(j, "i"), "7");
    EXPECT_EQ(*JsonTextAt(j, "t"), "True");
    EXPECT_EQ(*JsonTextAt(j, "f"), "False");
    EXPECT_EQ(*JsonTextAt(j, "neg"), "-12");
    EXPECT_EQ(*JsonTextAt(j, "big"), "1E+20");
    EXPECT_FALSE(JsonTextAt(j, "missing"));
    EXPECT_EQ(ParseFloat(*JsonTextAt(j, "s")), ParseFloat(*JsonTextAt(j, "n")));
}
