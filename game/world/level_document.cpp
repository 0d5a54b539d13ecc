/*
 * Reads numbers out of level records and assembles the document text from finished record strings.
 * Both readers fetch a value as text and pass it through ParseFiniteFloat; they differ only in how
 * they treat a failure. Writing is plain concatenation: callers append keys to a growing string,
 * and WriteDocument joins whole records without parsing or checking them.
 */
#include "game/world/level_document.h"

#include <cmath>

#include "engine/json/number_text.h"

namespace game::level_doc {

// A number beyond the float range reads as infinity, which would leave the object
// (and everything touching it) at no position at all: it counts as unparsable.
std::optional<float> ParseFiniteFloat(std::string_view text) {
    std::optional<float> value = eng::ParseFloat(text);
    if (value && !std::isfinite(*value)) return std::nullopt;
    return value;
}

float ReadFloat(const eng::Json& record, std::string_view key) {
    std::optional<std::string> text = eng::JsonTextAt(record, key);
    if (!text) throw LevelDocumentError("level object record lacks \"" + std::string(key) + "\"");
    std::optional<float> value = ParseFiniteFloat(*text);
    if (!value) {
        throw LevelDocumentError("level object record: \"" + std::string(key) + "\" is not a number: " + *text);
    }
    return *value;
}

std::optional<float> ReadFloatLenient(const eng::Json& record, std::string_view key) {
    std::optional<std::string> text = eng::JsonTextAt(record, key);
    if (!text) return std::nullopt;
    // An unparsable value gives 0 but an absent key gives nothing, so a caller's value_or default
    // applies to absence alone.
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
