#include "engine/json/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace eng {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Only plain decimal numbers: digits, one point, an optional exponent. Rejects
// hexadecimal, "inf", "nan" and the like that strtod would take.
bool IsDecimalNumber(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        ++i;
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
            digits = true;
        }
    }
    if (!digits) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        bool expDigits = false;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
            expDigits = true;
        }
        if (!expDigits) return false;
    }
    return i == s.size();
}

// The significand digits and decimal exponent of a "%.*e" text ("1.25e+03" -> "125", 3).
void SplitExponentText(const char* text, std::string& digits, int& exponent) {
    digits.clear();
    const char* p = text;
    for (; *p && *p != 'e'; ++p) {
        if (*p != '.') digits += *p;
    }
    exponent = *p ? std::atoi(p + 1) : 0;
}

// `digits` times ten to (exponent - digits + 1), as a double.
double ValueOf(const std::string& digits, int exponent) {
    std::string text = digits + "e" + std::to_string(exponent - static_cast<int>(digits.size()) + 1);
    return std::strtod(text.c_str(), nullptr);
}

// The next text of as many digits above or below: one unit in the last place
// added or taken away ("199" + 1 -> "200"; "100" - 1 -> "999" a decade lower),
// the exponent following a carry out of the first digit or a borrow into it.
void StepLastDigit(std::string& digits, int& exponent, int step) {
    int i = static_cast<int>(digits.size()) - 1;
    if (step > 0) {
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[i];
        }
    } else {
        while (i >= 0 && digits[i] == '0') digits[i--] = '9';
        if (i >= 0) --digits[i];
        if (digits[0] == '0') {
            // Below 1.00eX the next text of as many digits is 9.99e(X-1).
            digits.erase(digits.begin());
            digits += '9';
            --exponent;
        }
    }
}

// Finds a text of `precision` significant digits that reads back as `value`
// (positive, finite) and is nearest to it; leaves `digits` empty when there is
// none. The nearest such text is printf's, except beside a power of two where
// the gap below is half the gap above: there the next text on the far side of
// the value can read back where printf's does not.
void ShortestCandidate(double value, int precision, std::string& digits, int& exponent) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
    std::string d;
    int e = 0;
    SplitExponentText(buf, d, e);
    const double nearest = ValueOf(d, e);
    if (nearest == value) {
        digits = d;
        exponent = e;
        return;
    }
    StepLastDigit(d, e, nearest < value ? +1 : -1);
    if (ValueOf(d, e) == value) {
        digits = d;
        exponent = e;
    }
}

// The shorter of fixed and exponent notation of `value` given its shortest
// digits d1 d2 ... dn times ten to (exponent - n + 1), trailing zeros of the
// digits dropped first. A whole number in fixed notation is written exactly,
// as printf's %f would ("288230376151711712", not "288230376151711700").
std::string Notation(double value, std::string digits, int exponent) {
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = static_cast<int>(digits.size());
    std::string fixed;
    if (exponent >= n - 1) {
        if (exponent < 400) {
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", value);
            fixed = whole;
        }
    } else if (exponent >= 0) {
        fixed = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    } else {
        fixed = "0." + std::string(-exponent - 1, '0') + digits;
    }
    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    scientific += exp;
    return !fixed.empty() && fixed.size() <= scientific.size() ? fixed : scientific;
}

}  // namespace

std::string FormatGeneral(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f) return "0";  // also for -0
    char buf[48];
    // %G switches to exponent form exactly when the exponent is < -4 or >= the precision.
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
    return buf;
}

std::string FormatRoundTrip(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0) return "0";
    // The fewest significant digits that read back as the same double, then
    // fixed or exponent notation, whichever is shorter (fixed on a tie): the
    // text std::to_chars writes, built from printf and strtod, which every C
    // library here rounds correctly (the web's has no floating <charconv>).
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    // Some text of p digits reads back whenever one of fewer digits does, so
    // the fewest digits are found by halving [1, 17] (17 always do).
    std::string digits;
    int exponent = 0;
    ShortestCandidate(magnitude, 17, digits, exponent);
    int low = 1, high = 17;
    while (low < high) {
        const int middle = (low + high) / 2;
        std::string d;
        int e = 0;
        ShortestCandidate(magnitude, middle, d, e);
        if (d.empty()) {
            low = middle + 1;
        } else {
            high = middle;
            digits = d;
            exponent = e;
        }
    }
    std::string text = negative ? "-" : "";
    text += Notation(magnitude, digits, exponent);
    return text;
}

std::optional<double> ParseDouble(std::string_view text) {
    std::string_view s = Trim(text);
    if (!IsDecimalNumber(s)) return std::nullopt;
    std::string copy(s);
    char* end = nullptr;
    double v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return v;
}

std::optional<float> ParseFloat(std::string_view text) {
    std::string_view s = Trim(text);
    if (!IsDecimalNumber(s)) return std::nullopt;
    std::string copy(s);
    char* end = nullptr;
    float v = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return v;
}

std::optional<float> ParseFloatChars(std::string_view text) {
    std::string_view body = text;
    if (!body.empty() && body.front() == '-') body.remove_prefix(1);
    const bool named =
        !body.empty() && (body.front() == 'i' || body.front() == 'I' || body.front() == 'n' || body.front() == 'N');
    if (body.empty() || body.front() == '+' || (!named && !IsDecimalNumber(body))) return std::nullopt;
    std::string copy(text);
    char* end = nullptr;
    const float v = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    if (named) return v;
    // Out of range: a finite text that became infinite, or a non-zero one that became 0.
    if (std::isinf(v)) return std::nullopt;
    if (v == 0.0f && body.substr(0, body.find_first_of("eE")).find_first_of("123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    return v;
}

std::optional<long long> ParseInt(std::string_view text) {
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace eng
