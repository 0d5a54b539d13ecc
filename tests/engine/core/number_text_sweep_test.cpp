// The number texts against the standard library's <charconv>, which they
// replace because the web build's C++ library lacks its floating-point half.
// Level documents are written and read through these texts, so they must be
// the same to the character for every value: a sweep over float bit patterns,
// random doubles and the edge cases of both formats.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/json/number_text.h"

using namespace eng;

namespace {

// The writer as it was: std::to_chars' shortest text, exponent in capitals.
std::string ToCharsText(double value) {
    // Cases where the wanted text differs from what std::to_chars writes ("nan", "inf", "-0") are
    // answered first. Negative zero equals 0.0, so it loses its sign here.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0) return "0";
    char buf[64];
    // Without a format argument the result is the shortest text that reads back to the same
    // double, at most 24 characters. It is not null-terminated, so the string is cut at the
    // returned pointer.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, res.ptr);
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

// The reader as it was: std::from_chars of a whole text in general format.
std::optional<float> FromCharsValue(std::string_view text) {
    float value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // std::from_chars stops at the first character it can't use and reports success, so "1.5x"
    // would read as 1.5; comparing the end pointer turns such texts down. Values out of the float
    // range come back with an error code and give nothing as well.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// Only positive values; the sweep adds the negatives itself.
std::vector<double> EdgeDoubles() {
    using L = std::numeric_limits<double>;
    std::vector<double> v = {L::min(),
                             L::max(),
                             L::denorm_min(),
                             L::epsilon(),
                             0.1,
                             0.2,
                             0.3,
                             1.0 / 3,
                             2.0 / 3,
                             1e21,
                             1e22,
                             1e23,
                             123456789012345680000.0,
                             9007199254740993.0,
                             5e-324,
                             1e-5,
                             1e-4,
                             0.001,
                             123456.0,
                             1234567.0,
                             1e15,
                             1e16,
                             1e17,
                             9.5,
                             0.5,
                             100.0,
                             1e100,
                             1.7976931348623157e308};
    // Runs from the smallest subnormal to the largest power of two in a double. At -1074 the
    // neighbour towards zero is 0 itself, which both writers must give as "0".
    for (int e = -1074; e <= 1023; ++e) {  // powers of two: the uneven gap below them
        v.push_back(std::ldexp(1.0, e));
        v.push_back(std::nextafter(std::ldexp(1.0, e), 0.0));
        v.push_back(std::nextafter(std::ldexp(1.0, e), L::infinity()));
    }
    for (int e = -323; e <= 308; ++e) {  // powers of ten: where the notation changes
        const double p = std::pow(10.0, e);
        v.push_back(p);
        v.push_back(std::nextafter(p, 0.0));
        v.push_back(std::nextafter(p, L::infinity()));
    }
    return v;
}

}  // namespace

TEST(NumberTextSweep, RoundTripTextIsTheSameAsToChars) {
    std::vector<double> values = EdgeDoubles();
    // Loops over a second, temporary list, since appending to values while iterating over it would
    // invalidate the iterators.
    for (double& v : EdgeDoubles()) values.push_back(-v);
    // Floats, as the documents hold them, through every exponent: one bit
    // pattern in about 4000 of the positive ones, and their negatives.
    for (uint64_t bits = 1; bits < 0x7f800000u; bits += 4093) {
        const float f = std::bit_cast<float>(static_cast<uint32_t>(bits));
        values.push_back(f);
        values.push_back(-f);
    }
    // A fixed seed makes the engine give the same bits on every run, so a mismatch can be
    // reproduced.
    std::mt19937_64 random(20261226);
    for (int i = 0; i < 200000; ++i) {
        // Random bits spread the values over all exponents, from subnormal to huge; about one in
        // 2048 is an infinity or NaN and is left out.
        const double d = std::bit_cast<double>(random());
        if (std::isfinite(d)) values.push_back(d);
    }
    std::uniform_real_distribution<double> everyday(-1000.0, 1000.0);
    for (int i = 0; i < 100000; ++i) values.push_back(everyday(random));

    int mismatches = 0;
    for (double v : values) {
        const std::string expected = ToCharsText(v);
        const std::string actual = FormatRoundTrip(v);
        // The count rises only on a mismatch, because && stops early. All are counted, but only
        // the first 20 are printed.
        if (actual != expected && ++mismatches <= 20) {
            ADD_FAILURE() << "bits " << std::hex << std::bit_cast<uint64_t>(v) << ": " << actual
                          << " where <charconv> writes " << expected;
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << values.size() << " values";
    for (double special : {0.0, -0.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(FormatRoundTrip(special), ToCharsText(special));
    }
}

TEST(NumberTextSweep, FloatReadingIsTheSameAsFromChars) {
    // Spellings that are complete, cut short or malformed, followed by values at the ends of the
    // float range. "1e" is refused because only the "1" is used, "+1" because std::from_chars
    // takes no leading plus.
    std::vector<std::string> texts = {
        "0",
        "-0",
        "1",
        "-1",
        "1.",
        ".5",
        "-.5",
        "1.5e3",
        "1E5",
        "1e+05",
        "1e-05",
        "00012",
        "0.000",
        "1e",
        "1e+",
        "1e-",
        "e5",
        ".",
        "-",
        "+1",
        "+",
        " 1",
        "1 ",
        "",
        "0x10",
        "1,5",
        "1..2",
        "1.2.3",
        "--1",
        "inf",
        "-inf",
        "INF",
        "Infinity",
        "infinity",
        "infx",
        "nan",
        "NaN",
        "-nan",
        "nan(123)",
        "nan(",
        "1e50",
        "-1e50",
        "1e-50",
        "1e-40",
        "1e-45",
        "1.5e-45",
        "7e-46",
        "7.1e-46",
        "1e-46",
        "0e-100",
        "0e100",
        "3.4028235e38",
        "3.4028236e38",
        "-3.4028236e38",
        "340282356779733661637539395458142568447",
        "1e-38",
        "1.17549435e-38",
        "123456789012345678901234567890",
        "0.000000000000000000000000000000000000000000001",
        "1e2147483648",
        "1e-2147483649",
    };
    std::mt19937 random(1226);
    for (int i = 0; i < 50000; ++i) {
        const float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (!std::isfinite(f)) continue;
        texts.push_back(FormatGeneral(f));
        texts.push_back(FormatRoundTrip(f));
        char buf[64];
        // Nine significant digits are enough to tell any two floats apart, so this text must read
        // back to f exactly.
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
        texts.push_back(buf);
    }
    int mismatches = 0;
    for (const std::string& text : texts) {
        const std::optional<float> expected = FromCharsValue(text);
        const std::optional<float> actual = ParseFloatChars(text);
        // Both sides must agree on whether there is a value before either is dereferenced. Bits
        // are compared so that 0 and -0 count as different; NaNs match whatever their bits.
        const bool same = expected.has_value() == actual.has_value() &&
                          (!expected || std::bit_cast<uint32_t>(*expected) == std::bit_cast<uint32_t>(*actual) ||
                           (std::isnan(*expected) && std::isnan(*actual)));
        if (!same && ++mismatches <= 20) {
            ADD_FAILURE() << "\"" << text << "\": " << (actual ? std::to_string(*actual) : "nothing")
                          << " where <charconv> reads " << (expected ? std::to_string(*expected) : "nothing");
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << texts.size() << " texts";
}
