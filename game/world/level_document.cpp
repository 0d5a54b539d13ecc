#include "game/world/level_document.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/json/number_text.h"

namespace game::level_doc {

// A number beyond the float range reads as infinity, which would leave the object
// (and everything touching it) at no position at all: it counts as unparsable.
std::optional<float> ParseFiniteFloat(std::string_view text) {
    std::optional<float> value = eng::ParseFloat(text);
    if (value && !std::isfinite(*value)) return std::nullopt;
    return value;
}

namespace {

// The float that reading a JSON number's text gives, found without the text
// where that is certain; nothing where the text must decide.
//
// An integer's text is its digits, and strtof rounds them as the conversion
// does (to nearest, ties to even). A fraction's text is the shortest that
// reads back as the same double d, so its value x lies within half a double
// step of d; x and d round to the same float unless a midpoint between two
// floats lies between them, that is unless d is within a double step of one.
// Zero (whose text drops the sign of -0), values outside the normal float
// range and those near a midpoint take the text.
std::optional<float> FloatWithoutText(const eng::Json& value) {
    switch (value.type()) {
        case nlohmann::detail::value_t::number_integer: return static_cast<float>(value.get<long long>());
        case nlohmann::detail::value_t::number_unsigned: return static_cast<float>(value.get<unsigned long long>());
        case nlohmann::detail::value_t::number_float: break;
        default: return std::nullopt;
    }
    const double d = value.get<double>();
    const double magnitude = std::fabs(d);
    if (!(magnitude >= std::numeric_limits<float>::min() && magnitude <= std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    // The 29 bits of a normal double's fraction below a float's 23: a midpoint
    // has exactly the top one of them set.
    // (memcpy, not std::bit_cast: the web build's standard library has no bit_cast.)
    uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    const uint64_t below = bits & ((uint64_t{1} << 29) - 1);
    constexpr uint64_t kMidpoint = uint64_t{1} << 28;
    if (below + 1 >= kMidpoint && below <= kMidpoint + 1) return std::nullopt;
    const float f = static_cast<float>(d);
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

}  // namespace

float ReadFloat(const eng::Json& record, std::string_view key) {
    if (record.is_object()) {
        auto it = record.find(key);
        if (it != record.end()) {
            if (std::optional<float> fast = FloatWithoutText(*it)) return *fast;
        }
    }
    std::optional<std::string> text = eng::JsonTextAt(record, key);
    if (!text) throw LevelDocumentError("level object record lacks \"" + std::string(key) + "\"");
    std::optional<float> value = ParseFiniteFloat(*text);
    if (!value) {
        throw LevelDocumentError("level object record: \"" + std::string(key) + "\" is not a number: " + *text);
    }
    return *value;
}

std::optional<float> ReadFloatLenient(const eng::Json& record, std::string_view key) {
    if (record.is_object()) {
        auto it = record.find(key);
        if (it == record.end()) return std::nullopt;
        if (std::optional<float> fast = FloatWithoutText(*it)) return *fast;
    }
    std::optional<std::string> text = eng::JsonTextAt(record, key);
    if (!text) return std::nullopt;
    return ParseFiniteFloat(*text).value_or(0.0f);
}

void AppendNumber(std::string& out, std::string_view key, float value, bool first) {
    if (!first) out += ',';
    out += '"';
    // The key goes out unescaped, so it must hold no quotes, backslashes or control characters;
    // only AppendString's text is escaped.
    out += key;
    out += "\":";
    out += eng::FormatGeneral(value);
}

void AppendString(std::string& out, std::string_view key, std::string_view text, bool first) {
    if (!first) out += ',';
    out += '"';
    out += key;
    out += "\":";
    // A name that is not valid UTF-8 is written with replacement characters rather
    // than failing the whole document.
    out += eng::Json(std::string(text)).dump(-1, ' ', false, eng::Json::error_handler_t::replace);
}

std::string WriteDocument(float objWidth, bool refreshDeathLine, const std::vector<std::string>& records) {
    std::string out = "{\"ObjWidth\":\"";
    out += eng::FormatGeneral(objWidth);
    out += "\",\"RefreshDeathLine\":\"";
    out += refreshDeathLine ? "True" : "False";
    out += "\",\"root\":[";
    for (size_t i = 0; i < records.size(); ++i) {
        if (i) out += ',';
        out += records[i];
    }
    out += "]}";
    return out;
}

std::string TypeNameOf(std::string_view sceneName) {
    // Without a "(" find returns npos and substr keeps the whole name. "Coin (3)" becomes "Coin "
    // here, and the trimming below removes the space.
    std::string_view name = sceneName.substr(0, sceneName.find('('));
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!name.empty() && isSpace(name.front())) name.remove_prefix(1);
    while (!name.empty() && isSpace(name.back())) name.remove_suffix(1);
    return std::string(name);
}

}  // namespace game::level_doc
