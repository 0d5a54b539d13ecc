#pragma once
// Composite formatting: "{0}" is replaced by the first argument's text form, "{1}"
// by the second, and so on; "{{" and "}}" stand for literal braces.

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

/// Text form of a value as the game writes it: integers as digits, floats in the
/// shortest general form (7 significant digits), bools "True"/"False".
std::string ToText(float v);
std::string ToText(double v);
inline std::string ToText(const std::string& v) { return v; }
inline std::string ToText(std::string_view v) { return std::string(v); }
inline std::string ToText(const char* v) { return v ? std::string(v) : std::string(); }
inline std::string ToText(bool v) { return v ? "True" : "False"; }
template <class T>
requires std::is_integral_v<T> std::string ToText(T v) { return std::to_string(v); }

/// The start of an outside value as quoted in a one-line message: a damaged file
/// may hold megabytes in one value, so it is cut after `maxChars` ("..." marks the
/// cut), and line breaks and other control characters show as '?'.
std::string ShortForMessage(std::string_view text, size_t maxChars = 80);

/// Formats `format` with already converted arguments. An index without an argument
/// is left as written.
std::string FormatArgs(std::string_view format, const std::vector<std::string>& args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    return FormatArgs(format, std::vector<std::string>{ToText(args)...});
}

}  // namespace eng
