/*
 * Turns numbers into text and fills numbered placeholders in one pass over the format string.
 * Inserted arguments are not scanned again, so braces inside them stay as they are.
 */
#include "engine/core/format.h"

#include "engine/json/number_text.h"

namespace eng {

std::string ToText(float v) { return FormatGeneral(v); }
// Narrowed to float first, so doubles print with float precision.
std::string ToText(double v) { return FormatGeneral(static_cast<float>(v)); }

std::string FormatArgs(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Escapes are tested before placeholders: "{{0}}" comes out as "{0}", not as the first
        // argument.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = format.find('}', i);
            if (close != std::string_view::npos) {
                std::string_view inner = format.substr(i + 1, close - i - 1);
                // "{0}" or "{0:fmt}": only the index matters here.
                size_t colon = inner.find_first_of(":,");
                std::string_view digits = inner.substr(0, colon);
                bool allDigits = !digits.empty();
                size_t index = 0;
                for (char d : digits) {
                    if (d < '0' || d > '9') {
                        allDigits = false;
                        break;
                    }
                    index = index * 10 + static_cast<size_t>(d - '0');
                }
                // When this fails, only the brace is copied below and the scan goes on behind it,
                // so "{0}/{2}" with arguments a and b gives "a/{2}".
                if (allDigits && index < args.size()) {
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

std::string ShortForMessage(std::string_view text, size_t maxChars) {
    std::string shown(text.substr(0, maxChars));
    if (text.size() > maxChars) shown += "...";
    // The unsigned cast keeps bytes from 0x80 up, such as UTF-8 sequences, from counting as
    // control characters where char is signed.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return shown;
}

}  // namespace eng
