#pragma once
// Number <-> text conversions used by level documents and every other data file.

#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// General format with at most 7 significant digits: "1", "-2", "0.4", "12.5",
/// "359.9999"; exponent form with sign and at least two digits when the decimal
/// exponent is -5 or lower, or 7 or higher ("1E-05", "1.234568E+07").
std::string FormatGeneral(float value);

/// Shortest text that reads back as the same double ("0.1", "12", "1e+20" as "1E+20").
std::string FormatRoundTrip(double value);

/// Parses a whole text as a decimal floating-point number (surrounding white space
/// allowed); nothing when the text is not entirely a number.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
/// Reads a whole text as std::from_chars reads a float in general format: no
/// white space and no '+', "inf", "infinity" and "nan" taken in any case, and
/// nothing for a value beyond the float range (one that would become infinite
/// or 0).
std::optional<float> ParseFloatChars(std::string_view text);
/// Parses a whole text as a decimal integer (optional sign, surrounding white space).
std::optional<long long> ParseInt(std::string_view text);

/// ParseFloat, or 0 when the text is not a number.
inline float ParseFloatOr0(std::string_view text) { return ParseFloat(text).value_or(0.0f); }

}  // namespace eng
