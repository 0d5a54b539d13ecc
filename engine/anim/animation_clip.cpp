/*
 * Reads JSON clip documents into AnimationClip objects and answers the two questions playback
 * asks: which clip time to show, and what a curve holds there. Loading enters through the loader
 * registered below, which passes clip documents to FromJson; that reads the wrap, then each curve
 * through ReadCurve, ReadKey and ReadValue, then the events, and settles the length last because
 * it defaults to the latest key or event. A curve or event that cannot be read is dropped with a
 * warning and the rest is kept. Values of all properties are stored as Vec4, so Sample blends them
 * alike except for rotations. Sample relies on the order ReadCurve enforces: ascending times, one
 * value per time.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace eng {
namespace {

// Compares without regard to case. The casts matter: std::tolower is undefined for negative
// values, which a plain char can hold for bytes above 127.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool Finite(const Vec4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// Takes an array of exactly `count` numbers. A wrong size is refused before `out` is touched, so
// ReadValue can try three numbers and then four with the same buffer.
bool ReadNumbers(const Json& j, size_t count, float* out) {
    if (!j.is_array() || j.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = FloatOfJsonNumber(j[i]);
    }
    return true;
}

bool ReadProperty(std::string_view text, AnimProperty& out) {
    struct Named {
        const char* name;
        AnimProperty property;
    };
    static constexpr Named kNames[] = {
        {"localPosition", AnimProperty::LocalPosition},
        {"localScale", AnimProperty::LocalScale},
        {"localRotation", AnimProperty::LocalRotation},
        {"localEulerAngles", AnimProperty::LocalEulerAngles},
        {"active", AnimProperty::Active},
        {"color", AnimProperty::Color},
    };
    for (const auto& n : kNames) {
        if (SameText(text, n.name)) {
            out = n.property;
            return true;
        }
    }
    return false;
}

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa".
bool ReadHexColor(const Json& j, Vec4& out) {
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        // The length check above leaves whole pairs after the '#', so i + 1 stays inside the
        // string. "#ff8000" gives 1, 128/255 (about 0.502) and 0, and alpha keeps its preset 1.
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Vec4(c[0], c[1], c[2], c[3]);
    return true;
}

// One key value in the form its property takes; false when it has the wrong shape.
bool ReadValue(AnimProperty property, const Json& j, Vec4& out) {
    // Which fields of `out` mean something depends on the property, so ReadCurve has to know the
    // property before it reads any key. `out` may already be written when the result is false; the
    // caller then drops it.
    float v[4] = {0, 0, 0, 0};
    switch (property) {
        case AnimProperty::LocalPosition:
        case AnimProperty::LocalScale:
        case AnimProperty::LocalEulerAngles:
            if (!ReadNumbers(j, 3, v)) return false;
            out = Vec4(v[0], v[1], v[2], 0);
            break;
        case AnimProperty::LocalRotation: {
            Quat q;
            // Three numbers are Euler angles, four a quaternion. Four zeros describe no rotation
            // and are refused; other lengths are normalised, so [0, 0, 0, 2] becomes the identity
            // [0, 0, 0, 1].
            if (ReadNumbers(j, 3, v)) q = QuatFromEuler(Vec3(v[0], v[1], v[2]));
            else if (ReadNumbers(j, 4, v) && (v[0] != 0 || v[1] != 0 || v[2] != 0 || v[3] != 0))
                q = glm::normalize(Quat(v[3], v[0], v[1], v[2]));
            else return false;
            out = Vec4(q.x, q.y, q.z, q.w);
            break;
        }
        case AnimProperty::Active:
            // Everything is reduced to exactly 0 or 1: true, 1 and 0.5 all store 1.
            if (j.is_boolean()) out = Vec4(j.get<bool>() ? 1.0f : 0.0f, 0, 0, 0);
            else if (j.is_number()) out = Vec4(j.get<double>() != 0 ? 1.0f : 0.0f, 0, 0, 0);
            else return false;
            break;
        case AnimProperty::Color:
            if (ReadNumbers(j, 3, v)) out = Vec4(v[0], v[1], v[2], 1);
            else if (ReadNumbers(j, 4, v)) out = Vec4(v[0], v[1], v[2], v[3]);
            else if (!ReadHexColor(j, out)) return false;
            break;
    }
    return Finite(out);
}

// A key as [time, value] or {"t": time, "v": value}.
bool ReadKey(const Json& key, float& time, const Json*& value) {
    // `value` is pointed into the document rather than copied, so it is valid only as long as the
    // document is. Its shape is not checked here, since that depends on the property.
    if (key.is_array() && key.size() == 2 && key[0].is_number()) {
        time = FloatOfJsonNumber(key[0]);
        value = &key[1];
        return std::isfinite(time);
    }
    if (key.is_object() && key.contains("t") && key["t"].is_number() && key.contains("v")) {
        time = FloatOfJsonNumber(key["t"]);
        value = &key["v"];
        return std::isfinite(time);
    }
    return false;
}

// Fills `curve` or explains the refusal in `why`. Success guarantees at least one key, which
// FromJson needs when it calls times.back(). On failure the curve may be half filled and must be
// thrown away.
bool ReadCurve(const Json& j, AnimCurve& curve, std::string& why) {
    if (!j.is_object()) {
        why = "not an object";
        return false;
    }
    if (auto it = j.find("path"); it != j.end()) {
        if (!it->is_string()) {
            why = "path is not text";
            return false;
        }
        curve.path = it->get<std::string>();
    }
    auto prop = j.find("property");
    if (prop == j.end() || !prop->is_string() || !ReadProperty(prop->get<std::string>(), curve.property)) {
        why = prop == j.end() ? std::string("no property") : "unknown property '" + JsonText(*prop) + "'";
        return false;
    }
    if (auto it = j.find("interpolation"); it != j.end()) {
        std::string text = it->is_string() ? it->get<std::string>() : "";
        if (SameText(text, "linear")) curve.interpolation = AnimInterpolation::Linear;
        else if (SameText(text, "step")) curve.interpolation = AnimInterpolation::Step;
        else {
            why = "unknown interpolation '" + JsonText(*it) + "'";
            return false;
        }
    }
    // Overrides whatever the document asked for: a blend between 0 and 1 would give fractions that
    // are neither on nor off.
    if (curve.property == AnimProperty::Active) curve.interpolation = AnimInterpolation::Step;
    auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array() || keys->empty()) {
        why = "no keys";
        return false;
    }
    for (size_t i = 0; i < keys->size(); ++i) {
        float time = 0;
        const Json* value = nullptr;
        Vec4 v(0);
        if (!ReadKey((*keys)[i], time, value) || !ReadValue(curve.property, *value, v)) {
            why = "key " + std::to_string(i) + " cannot be read: " + JsonText((*keys)[i]);
            return false;
        }
        // Only a strictly earlier time is refused. Two keys may share a time, which makes the
        // value jump there: with keys at 0, 1, 1 and 2 the curve blends towards the second key and
        // goes on from the third.
        if (!curve.times.empty() && time < curve.times.back()) {
            why = "key " + std::to_string(i) + " comes before the key ahead of it";
            return false;
        }
        curve.times.push_back(time);
        curve.values.push_back(v);
    }
    return true;
}

// "Anim/ring_break" gives "ring_break"; a path without a slash is returned whole. It names clips
// whose document has no name.
std::string LastSegment(std::string_view path) {
    size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The initialiser runs for its side effect, registering the loader during static initialisation;
// nothing reads the bool.
[[maybe_unused]] const bool kLoaderRegistered = [] {
    Resources::RegisterLoader("AnimationClip", [](Resources& res, const std::string& path) -> std::unique_ptr<Object> {
        const Json* doc = res.LoadJson(path);
        if (!doc || !doc->is_object()) return nullptr;
        auto type = doc->find("assetType");
        // A document of another type is turned down without a log line, so a JSON resource that is
        // no clip does not count as an error here.
        if (type == doc->end() || !type->is_string() || type->get<std::string>() != "AnimationClip") return nullptr;
        std::string error;
        auto clip = AnimationClip::FromJson(*doc, LastSegment(path), &error);
        if (!clip) Log::Error("animation clip " + path + ": " + error);
        return clip;
    });
    return true;
}();

}  // namespace

Vec4 AnimCurve::Sample(float time, size_t& hint) const {
    size_t n = times.size();
    // Times outside the keys are settled first, so the search below always has a key on both sides
    // of `time`.
    if (n == 0) return Vec4(0);
    if (n == 1 || time <= times[0]) return values[0];
    if (time >= times[n - 1]) return values[n - 1];
    // Segment i: times[i] <= time < times[i + 1]. Playing forward it is the hint or the next.
    size_t i = hint;
    if (!(i + 1 < n && times[i] <= time && time < times[i + 1])) {
        if (i + 2 < n && times[i + 1] <= time && time < times[i + 2]) {
            ++i;
        } else {
            // upper_bound finds the first key later than `time`, and the one before it starts the
            // segment. With keys at 0, 1, 1 and 2, time 1 finds index 3 and gives segment 2, so
            // the later of two equal keys wins. This path serves jumps, such as a loop starting
            // over.
            i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
        }
    }
    hint = i;
    if (interpolation == AnimInterpolation::Step) return values[i];
    float span = times[i + 1] - times[i];
    // Keys at 0 and 0.3 sampled at 0.15 give f = 0.5, halfway between the two values.
    float f = span > 0 ? (time - times[i]) / span : 1.0f;
    const Vec4& a = values[i];
    const Vec4& b = values[i + 1];
    if (property == AnimProperty::LocalRotation) {
        Quat qa(a.w, a.x, a.y, a.z), qb(b.w, b.x, b.y, b.z);
        // q and -q are the same rotation, but a negative dot product means the blend would go the
        // long way round; flipping one end picks the shorter arc.
        if (glm::dot(qa, qb) < 0) qb = -qb;
        Quat q = glm::normalize(glm::slerp(qa, qb, f));
        return Vec4(q.x, q.y, q.z, q.w);
    }
    return a + (b - a) * f;
}

std::unique_ptr<AnimationClip> AnimationClip::FromJson(const Json& doc, std::string_view fallbackName,
                                                       std::string* error) {
    // Returns a null pointer that converts to the function's result, so each refusal is a single
    // return. `error` may be null.
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (!doc.is_object()) return fail("the document is not a JSON object");
    auto type = doc.find("assetType");
    if (type == doc.end() || !type->is_string() || type->get<std::string>() != "AnimationClip") {
        return fail("\"assetType\" is not \"AnimationClip\"");
    }
    auto clip = std::make_unique<AnimationClip>();
    clip->name = std::string(fallbackName);
    if (auto it = doc.find("name"); it != doc.end() && it->is_string()) clip->name = it->get<std::string>();
    const std::string& label = clip->name;

    if (auto it = doc.find("wrap"); it != doc.end()) {
        std::string text = it->is_string() ? it->get<std::string>() : "";
        if (SameText(text, "once")) clip->wrap = AnimWrap::Once;
        else if (SameText(text, "loop")) clip->wrap = AnimWrap::Loop;
        else if (SameText(text, "pingpong")) clip->wrap = AnimWrap::PingPong;
        else if (SameText(text, "clampforever")) clip->wrap = AnimWrap::ClampForever;
        else Log::Warning("animation clip " + label + ": unknown wrap '" + JsonText(*it) + "', playing once");
    }

    // Starting at 0 keeps the default length from going negative when all keys lie before time 0.
    float lastKey = 0;
    if (auto it = doc.find("curves"); it != doc.end() && it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i) {
            AnimCurve curve;
            std::string why;
            if (!ReadCurve((*it)[i], curve, why)) {
                Log::Warning("animation clip " + label + ": curve " + std::to_string(i) + " skipped: " + why);
                continue;
            }
            lastKey = std::max(lastKey, curve.times.back());
            clip->curves.push_back(std::move(curve));
        }
    }
    if (auto it = doc.find("events"); it != doc.end() && it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& e = (*it)[i];
            auto time = e.is_object() ? e.find("time") : e.end();
            auto function = e.is_object() ? e.find("function") : e.end();
            if (!e.is_object() || time == e.end() || !time->is_number() || !std::isfinite(time->get<double>()) ||
                function == e.end() || !function->is_string()) {
                Log::Warning("animation clip " + label + ": event " + std::to_string(i) + " skipped: " + JsonText(e));
                continue;
            }
            AnimEvent ev;
            // An event before the start is moved to 0, so it falls within the clip.
            ev.time = std::max(0.0f, FloatOfJsonNumber(*time));
            ev.function = function->get<std::string>();
            if (auto v = e.find("value"); v != e.end())
                ev.value = v->is_string() ? v->get<std::string>() : JsonText(*v);
            // Events stretch the default length too: curves ending at 0.3 with an event at 0.5
            // give a length of 0.5.
            lastKey = std::max(lastKey, ev.time);
            clip->events.push_back(std::move(ev));
        }
        // The sort is stable so that events sharing a time keep their document order.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    // A valid "length" replaces this even when it is shorter than the last key; LocalTime then
    // never reaches the keys beyond it.
    clip->length = lastKey;
    if (auto it = doc.find("length"); it != doc.end()) {
        if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0)
            clip->length = FloatOfJsonNumber(*it);
        else Log::Warning("animation clip " + label + ": bad length " + JsonText(*it) + ", using the last key");
    }
    return clip;
}

AnimationClip* AnimationClip::Load(std::string_view path) {
    if (path.empty()) return nullptr;
    // The static_cast below depends on this predicate, which accepts AnimationClip objects only.
    Object* o = Resources::Get().LoadAny(path, [](Object* x) { return dynamic_cast<AnimationClip*>(x) != nullptr; });
    return static_cast<AnimationClip*>(o);
}

float AnimationClip::LocalTime(double played, bool* finished) const {
    if (finished) *finished = false;
    double L = length;
    if (played < 0) played = 0;
    // A clip without length has only the pose at 0. Once is finished immediately; the other wraps
    // never finish. Returning here also keeps fmod from a zero divisor.
    if (L <= 0) {
        if (finished) *finished = wrap == AnimWrap::Once;
        return 0;
    }
    switch (wrap) {
        case AnimWrap::Once:
            if (played >= L) {
                if (finished) *finished = true;
                return static_cast<float>(L);
            }
            return static_cast<float>(played);
        case AnimWrap::ClampForever: return static_cast<float>(std::min(played, L));
        // At exactly the length the result is 0 again, so a loop shows its first pose there, not
        // its last.
        case AnimWrap::Loop: return static_cast<float>(std::fmod(played, L));
        case AnimWrap::PingPong: {
            // One round trip lasts twice the length. With length 2, 3 seconds played gives m = 3
            // and time 1 on the way back; 5 seconds gives m = 1, going forward again.
            double m = std::fmod(played, 2 * L);
            return static_cast<float>(m <= L ? m : 2 * L - m);
        }
    }
    return 0;
}

}  // namespace eng
