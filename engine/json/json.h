#pragma once
// JSON documents (nlohmann::json) and the "read through the text form" rule of
// level documents: a value is taken as its text (a string's own text, a number's
// decimal text, a boolean's "True"/"False") and parsed from there, so strings
// holding numbers are accepted wherever numbers are, and the other way round.

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/math.h"

namespace eng {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

/// Text form of a JSON value: strings unchanged, integers as digits, fractions in
/// the shortest round-trip form, booleans "True"/"False", null as "null",
/// arrays and objects as compact JSON.
std::string JsonText(const Json& value);
std::string JsonText(const OrderedJson& value);

/// Parses JSON text; nothing (and the parser's message in `error`) on a syntax error
/// or nesting deeper than 512 levels.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

/// Text form of key `key` of object `obj`, or nothing when absent (or obj is no object).
std::optional<std::string> JsonTextAt(const Json& obj, std::string_view key);

/// `d` as a T, clamped to T's range (NaN gives 0): converting a number from a file
/// that lies outside the range would be undefined.
template <class T>
T ClampedNumber(double d) {
    if (std::isnan(d)) return T{};
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::lowest());
    constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
    if (d <= lo) return std::numeric_limits<T>::lowest();
    if (d >= hi) return std::numeric_limits<T>::max();
    return static_cast<T>(d);
}

/// A JSON number as a float, clamped to the float range.
inline float FloatOfJsonNumber(const Json& j) { return ClampedNumber<float>(j.get<double>()); }

/// A JSON number that is a whole number inside T's range, as a T; nothing for
/// anything else (a fraction, 3e40, -1 for an unsigned T, a string): the
/// conversion would be undefined, or wrap to another value.
template <class T>
std::optional<T> WholeNumber(const Json& j) {
    if (j.is_number_unsigned()) {
        const auto n = j.get<unsigned long long>();
        return std::in_range<T>(n) ? std::optional<T>(static_cast<T>(n)) : std::nullopt;
    }
    if (j.is_number_integer()) {
        const auto n = j.get<long long>();
        return std::in_range<T>(n) ? std::optional<T>(static_cast<T>(n)) : std::nullopt;
    }
    if (!j.is_number_float()) return std::nullopt;
    const double d = j.get<double>();
    // T's range is [-2^digits, 2^digits) for a signed T, [0, 2^digits) for an
    // unsigned one; both ends are exact doubles, and a NaN fails the test.
    const double top = std::ldexp(1.0, std::numeric_limits<T>::digits);
    const double bottom = std::numeric_limits<T>::is_signed ? -top : 0.0;
    if (!(d >= bottom && d < top) || std::floor(d) != d) return std::nullopt;
    return static_cast<T>(d);
}

/// The string at key `key` of object `obj`; `fallback` when the key is absent or holds
/// no string (Json::value would throw on a damaged file instead).
std::string JsonStringOr(const Json& obj, std::string_view key, std::string_view fallback);

}  // namespace eng

// glm vectors, quaternions and Color as JSON arrays: [x, y, z] etc.
namespace glm {
inline void to_json(nlohmann::json& j, const vec2& v) { j = {v.x, v.y}; }
inline void to_json(nlohmann::json& j, const vec3& v) { j = {v.x, v.y, v.z}; }
inline void to_json(nlohmann::json& j, const vec4& v) { j = {v.x, v.y, v.z, v.w}; }
inline void to_json(nlohmann::json& j, const quat& q) { j = {q.x, q.y, q.z, q.w}; }
void from_json(const nlohmann::json& j, vec2& v);
void from_json(const nlohmann::json& j, vec3& v);
void from_json(const nlohmann::json& j, vec4& v);
/// Accepts [x, y, z, w] or Euler angles in degrees [x, y, z].
void from_json(const nlohmann::json& j, quat& q);
}  // namespace glm

namespace eng {
inline void to_json(nlohmann::json& j, const Color& c) { j = {c.r, c.g, c.b, c.a}; }
/// Accepts [r, g, b], [r, g, b, a] or "#rrggbb" / "#rrggbbaa"; throws
/// std::invalid_argument, saying what it found, for anything else.
void from_json(const nlohmann::json& j, Color& c);
}  // namespace eng
