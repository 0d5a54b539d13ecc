/*
 * Converts JSON values to text, parses documents under a nesting limit, and fills colours, vectors
 * and quaternions from JSON. ParseJson measures the depth of the raw text before the parser sees
 * it and reports failure through its return value, whereas a malformed colour throws. Numeric
 * components may also be strings holding numbers, read through the number_text functions. The
 * library finds the from_json overloads by argument-dependent lookup, which is why those for glm
 * types sit in namespace glm.
 */
#include "engine/json/json.h"

#include <limits>
#include <stdexcept>

#include "engine/core/format.h"
#include "engine/json/number_text.h"

namespace eng {

namespace {
// A template because Json and OrderedJson are distinct types; both JsonText overloads share this
// body.
template <class J>
std::string TextOf(const J& value) {
    switch (value.type()) {
        case nlohmann::detail::value_t::string: return value.template get<std::string>();
        case nlohmann::detail::value_t::boolean: return value.template get<bool>() ? "True" : "False";
        case nlohmann::detail::value_t::number_integer: return std::to_string(value.template get<long long>());
        // The parser stores non-negative integers as unsigned, so a value above the signed range,
        // such as 18446744073709551615, keeps its digits.
        case nlohmann::detail::value_t::number_unsigned:
            return std::to_string(value.template get<unsigned long long>());
        case nlohmann::detail::value_t::number_float: return FormatRoundTrip(value.template get<double>());
        case nlohmann::detail::value_t::null: return "null";
        default: return value.dump();
    }
}
}  // namespace

std::string JsonText(const Json& value) { return TextOf(value); }
std::string JsonText(const OrderedJson& value) { return TextOf(value); }

namespace {
// Writing a document out (dump, and so JsonText) recurses once per level: a damaged
// file of a million brackets would overflow the stack long after it parsed.
constexpr int kMaxJsonDepth = 512;

// The deepest nesting of arrays and objects in the text, brackets inside strings
// not counted; stops counting once past kMaxJsonDepth.
int NestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and a bracket behind it is still not counted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The depth rises at every opening bracket, but the second test runs only on a new
            // maximum. "[[],[]]" goes 1, 2, 1, 2 and gives 2; the scan stops at 513.
            if (++depth > deepest && (deepest = depth) > kMaxJsonDepth) break;
        } else if (c == ']' || c == '}') {
            // A stray closing bracket can take this below zero. That does no harm to the limit,
            // since the parser stops with a syntax error at that bracket.
            --depth;
        }
    }
    return deepest;
}
}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    if (NestingDepth(text) > kMaxJsonDepth) {
        if (error) *error = "arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<std::string> JsonTextAt(const Json& obj, std::string_view key) {
    if (!obj.is_object()) return std::nullopt;
    auto it = obj.find(key);
    if (it == obj.end()) return std::nullopt;
    // A key that is present but holds null gives the text "null", not an empty optional.
    return JsonText(*it);
}

std::string JsonStringOr(const Json& obj, std::string_view key, std::string_view fallback) {
    if (!obj.is_object()) return std::string(fallback);
    auto it = obj.find(key);
    // No conversion here: for {"a": 5} this returns the fallback, while JsonTextAt returns "5".
    if (it == obj.end() || !it->is_string()) return std::string(fallback);
    return it->get<std::string>();
}

namespace {
// Booleans, null, arrays and objects count as 0, as does a string that is not a number.
float Num(const nlohmann::json& j) {
    if (j.is_number()) return FloatOfJsonNumber(j);
    if (j.is_string()) return ParseFloatOr0(j.get<std::string>());
    return 0.0f;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void from_json(const nlohmann::json& j, Color& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        // A missing pair of digits reads as full intensity.
        auto byte = [&](size_t i) {
            if (i + 2 > s.size()) return 1.0f;
            const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0)
                throw std::invalid_argument("the colour \"" + ShortForMessage(j.get<std::string>(), 60) +
                                            "\" is not #rrggbb or #rrggbbaa");
            // Two digits make 0 to 255, scaled to 0 to 1: "80" is 8 * 16 + 0 = 128, about 0.502.
            return static_cast<float>(hi * 16 + lo) / 255.0f;
        };
        // Alpha is read only when eight digits are there, so "#ff8000" becomes (1, 0.502, 0, 1).
        c = Color(byte(0), byte(2), byte(4), s.size() >= 8 ? byte(6) : 1.0f);
        return;
    }
    if (!j.is_array())
        throw std::invalid_argument("a colour must be [r, g, b], [r, g, b, a] or \"#rrggbb\", not " +
                                    ShortForMessage(j.dump(), 60));
    const size_t n = j.size();
    // Absent components default to 1 and elements past the fourth are ignored: [0.5] gives (0.5,
    // 1, 1, 1). A present element that is no number gives 0 instead.
    c = Color(n > 0 ? Num(j[0]) : 1, n > 1 ? Num(j[1]) : 1, n > 2 ? Num(j[2]) : 1, n > 3 ? Num(j[3]) : 1);
}

}  // namespace eng

namespace glm {
namespace {
// Missing elements read as 0, so a short array leaves the remaining vector components at 0.
float Num(const nlohmann::json& j, size_t i) {
    if (!j.is_array() || i >= j.size()) return 0.0f;
    const auto& v = j[i];
    if (v.is_number()) return eng::FloatOfJsonNumber(v);
    if (v.is_string()) return eng::ParseFloatOr0(v.get<std::string>());
    return 0.0f;
}
}  // namespace
void from_json(const nlohmann::json& j, vec2& v) { v = {Num(j, 0), Num(j, 1)}; }
void from_json(const nlohmann::json& j, vec3& v) {
    // A single number fills all three components: 2 becomes (2, 2, 2).
    if (j.is_number()) {
        v = vec3(eng::FloatOfJsonNumber(j));
        return;
    }
    v = {Num(j, 0), Num(j, 1), Num(j, 2)};
}
void from_json(const nlohmann::json& j, vec4& v) { v = {Num(j, 0), Num(j, 1), Num(j, 2), Num(j, 3)}; }
void from_json(const nlohmann::json& j, quat& q) {
    // The element count decides the meaning: exactly three are Euler angles in degrees.
    if (j.is_array() && j.size() == 3) {
        q = eng::QuatFromEuler({Num(j, 0), Num(j, 1), Num(j, 2)});
        return;
    }
    // The array stores w last but the constructor takes it first, hence index 3 in front.
    q = quat(Num(j, 3), Num(j, 0), Num(j, 1), Num(j, 2));
}
}  // namespace glm
