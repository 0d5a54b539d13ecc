#include "engine/json/json.h"

#include "engine/json/number_text.h"

namespace eng {

namespace {
template <class J>
std::string TextOf(const J& value) {
    switch (value.type()) {
        case nlohmann::detail::value_t::string: return value.template get<std::string>();
        case nlohmann::detail::value_t::boolean: return value.template get<bool>() ? "True" : "False";
        case nlohmann::detail::value_t::number_integer: return std::to_string(value.template get<long long>());
        case nlohmann::detail::value_t::number_unsigned: return std::to_string(value.template get<unsigned long long>());
        case nlohmann::detail::value_t::number_float: return FormatRoundTrip(value.template get<double>());
        case nlohmann::detail::value_t::null: return "null";
        default: return value.dump();
    }
}
}  // namespace

std::string JsonText(const Json& value) { return TextOf(value); }
std::string JsonText(const OrderedJson& value) { return TextOf(value); }

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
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
    return JsonText(*it);
}

namespace {
float Num(const nlohmann::json& j) {
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return ParseFloatOr0(j.get<std::string>());
    return 0.0f;
}
}  // namespace

void from_json(const nlohmann::json& j, Color& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        auto byte = [&](size_t i) { return i + 2 <= s.size() ? std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f : 1.0f; };
        c = Color(byte(0), byte(2), byte(4), s.size() >= 8 ? byte(6) : 1.0f);
        return;
    }
    c = Color(j.size() > 0 ? Num(j[0]) : 1, j.size() > 1 ? Num(j[1]) : 1, j.size() > 2 ? Num(j[2]) : 1,
              j.size() > 3 ? Num(j[3]) : 1);
}

}  // namespace eng

namespace glm {
namespace {
float Num(const nlohmann::json& j, size_t i) {
    if (!j.is_array() || i >= j.size()) return 0.0f;
    const auto& v = j[i];
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) return eng::ParseFloatOr0(v.get<std::string>());
    return 0.0f;
}
}  // namespace
void from_json(const nlohmann::json& j, vec2& v) { v = {Num(j, 0), Num(j, 1)}; }
void from_json(const nlohmann::json& j, vec3& v) {
    if (j.is_number()) { v = vec3(j.get<float>()); return; }
    v = {Num(j, 0), Num(j, 1), Num(j, 2)};
}
void from_json(const nlohmann::json& j, vec4& v) { v = {Num(j, 0), Num(j, 1), Num(j, 2), Num(j, 3)}; }
void from_json(const nlohmann::json& j, quat& q) {
    if (j.is_array() && j.size() == 3) {
        q = eng::QuatFromEuler({Num(j, 0), Num(j, 1), Num(j, 2)});
        return;
    }
    q = quat(Num(j, 3), Num(j, 0), Num(j, 1), Num(j, 2));
}
}  // namespace glm
