#pragma once
// The level document's text form: the reading rules (every value read through
// its text form) and the writer that produces the document exactly to the byte.
//
// Document:  {"ObjWidth":"<number>","RefreshDeathLine":"True|False","root":[<record>,...]}
// Record:    {"sx":..,"sy":..,"sz":..,"rx":..,"ry":..,"rz":..,"px":..,"py":..,"pz":..,
//             "isGravity":1|0,"type":"<template>"[,mover or fan keys]}
// One line without white space; numbers in the general format of FormatGeneral.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"

namespace game {

/// A level document that cannot be built (bad JSON, no "root", a record missing
/// a transform key or holding an unparsable one, ...). The message says what and where.
class LevelDocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace level_doc {

/// A whole text as a float; nothing when it is not a number or beyond the float range.
std::optional<float> ParseFiniteFloat(std::string_view text);
/// Float of key `key` of `record`, read strictly from the value's text form.
/// Throws LevelDocumentError when the key is missing or its text is not a number
/// (a number beyond the float range counts as none).
float ReadFloat(const eng::Json& record, std::string_view key);
/// Float of the key's text form; 0 when unparsable or beyond the float range;
/// nothing when the key is absent.
std::optional<float> ReadFloatLenient(const eng::Json& record, std::string_view key);

/// Appends `,"key":<number>` (without the comma when `first`).
void AppendNumber(std::string& out, std::string_view key, float value, bool first = false);
/// Appends `,"key":"text"` with the text escaped as a JSON string.
void AppendString(std::string& out, std::string_view key, std::string_view text, bool first = false);

/// The whole document from its two settings and the records (each a whole record
/// with its braces, as BaseObj::GetJson writes it).
std::string WriteDocument(float objWidth, bool refreshDeathLine, const std::vector<std::string>& records);

/// The template name written for a scene name: cut before the first "(" and
/// trimmed of white space ("Coin (3)" and "Coin(Clone)" give "Coin").
std::string TypeNameOf(std::string_view sceneName);

}  // namespace level_doc
}  // namespace game
