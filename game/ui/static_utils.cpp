/*
 * Forwards delayed actions to the scheduler of the current world, applies changes over scene
 * trees, parses vectors and turns string keys into finished text. A handle from one of the delay
 * functions has to be cancelled while the same world is current, since StopDelay asks for the
 * scheduler anew. Text goes from the StringsConfig row through FormatIfArgs; LanguageArgs and
 * LocalisedOr differ only in what a missing row gives, and SetStringArgs builds on the latter.
 */
#include "game/ui/static_utils.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/split_text.h"
#include "engine/core/world.h"
#include "engine/json/number_text.h"
#include "engine/ui/text.h"
#include "game/ui/strings_config.h"

namespace game {

namespace {

eng::Scheduler& CurrentScheduler() { return eng::World::Current()->GetScheduler(); }

std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// `whole` serves only the error message. One plus sign is dropped, so "+5" reads as 5, but "+-5"
// and "++5" keep theirs and are refused instead of passing as -5 or 5.
float ParseFloatPart(std::string_view whole, std::string_view part) {
    std::string_view t = Trim(part);
    // ParseFloatChars takes no leading '+', which decimal text may carry.
    if (t.size() > 1 && t.front() == '+' && t[1] != '-' && t[1] != '+') t.remove_prefix(1);
    const std::optional<float> value = eng::ParseFloatChars(t);
    if (!value) {
        throw std::invalid_argument("ToVector3: \"" + std::string(part) + "\" of \"" + std::string(whole) +
                                    "\" is not a number");
    }
    return *value;
}

void SetLayerDepthFirst(eng::Transform* t, int layer) {
    for (eng::Transform* child : t->Children()) {
        child->GetSceneObject()->SetLayer(layer);
        SetLayerDepthFirst(child, layer);
    }
}

// Without arguments the text skips formatting altogether, so a row such as "LEVEL {0}" comes back
// with its braces.
std::string FormatIfArgs(std::string format, const std::vector<std::string>& args) {
    if (args.empty()) return format;
    return eng::FormatArgs(format, args);
}

}  // namespace

eng::RoutineHandle StaticUtils::DelayToDo(eng::Component* mono, float delayTime, std::function<void()> action,
                                          bool ignoreTimeScale) {
    eng::Scheduler& scheduler = CurrentScheduler();
    return ignoreTimeScale ? scheduler.DelayUnscaled(mono, delayTime, std::move(action))
                           : scheduler.Delay(mono, delayTime, std::move(action));
}

eng::RoutineHandle StaticUtils::DelayEndOfFrame(eng::Component* mono, std::function<void()> action) {
    return CurrentScheduler().EndOfFrame(mono, std::move(action));
}

bool StaticUtils::StopDelay(eng::RoutineHandle handle) { return CurrentScheduler().Cancel(handle); }

eng::Vec3 StaticUtils::ToVector3(std::string_view str) {
    const std::vector<std::string> parts = eng::SplitText(str, ',');
    // Decided before any part is parsed: "abc" gives (0, 0, 0), while "abc,1" throws.
    if (parts.size() < 2) return eng::Vec3(0);
    float x = ParseFloatPart(str, parts[0]);
    float y = ParseFloatPart(str, parts[1]);
    // Parts after the third are not parsed: "1,2,3,x" gives (1, 2, 3), but "1,2,x" throws.
    float z = parts.size() >= 3 ? ParseFloatPart(str, parts[2]) : 0.0f;
    return eng::Vec3(x, y, z);
}

void StaticUtils::SetLayerIncludeChild(eng::SceneObject* go, int layer) {
    if (!go) return;
    go->SetLayer(layer);
    SetLayerDepthFirst(go->GetTransform(), layer);
}

void StaticUtils::SetChildLayer(eng::Transform* t, int layer) {
    if (t) SetLayerDepthFirst(t, layer);
}

void StaticUtils::ClearChild(eng::Transform* trans) {
    if (!trans) return;
    // A copy: destruction is deferred, but a child may still be reparented meanwhile.
    std::vector<eng::Transform*> children = trans->Children();
    // The test compares `i` before lowering it, so three children are visited as 2, 1, 0, and an
    // empty list ends at once without the unsigned index being used after it wraps.
    for (size_t i = children.size(); i-- > 0;) eng::Destroy(children[i]->GetSceneObject());
}

std::string StaticUtils::LanguageArgs(std::string_view key, const std::vector<std::string>& args) {
    const StringsConfig* row = StringsConfig::Tem(key);
    if (!row) {
        eng::Log::Error(std::string(kMissingKeyMessage) + std::string(key));
        return {};
    }
    return FormatIfArgs(row->TextIn(StringsConfig::CurrentLanguage()), args);
}

std::string StaticUtils::LocalisedOr(std::string_view key, std::string fallbackFormat,
                                     const std::vector<std::string>& args) {
    const StringsConfig* row = StringsConfig::Tem(key);
    if (!row) {
        eng::Log::Error(std::string(kMissingKeyMessage) + std::string(key));
        return FormatIfArgs(std::move(fallbackFormat), args);
    }
    return FormatIfArgs(row->TextIn(StringsConfig::CurrentLanguage()), args);
}

std::string StaticUtils::SetStringArgs(eng::Text& text, std::string_view key, const std::vector<std::string>& args) {
    // The label's present text is read before it is replaced, because it serves as the format when
    // the key has no row. In that case "LEVEL {0}" with 3 leaves "LEVEL 3" in the label, and the
    // placeholder is no longer there for a later call.
    std::string result = LocalisedOr(key, text.GetText(), args);
    text.SetText(result);
    return result;
}

}  // namespace game
