#pragma once
// StaticUtils: deferred actions, localised texts and scene-tree helpers used all
// over the game. Main thread only; the deferred actions and the tree helpers need
// a current eng::World.

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/scheduler.h"
#include "engine/math/math.h"

namespace eng {
class Component;
class SceneObject;
class Text;
class Transform;
}  // namespace eng

namespace game {

/// A UI text label as SetString needs it: its current text and a way to set it.
template <class L>
concept TextLabel = requires(L& label, std::string text) {
    { label.Text() } -> std::convertible_to<std::string>;
    label.SetText(text);
};

struct StaticUtils {
    /// Runs `action` once after `delayTime` seconds, as a routine owned by `mono`: it
    /// ends without running when mono's object is destroyed or deactivated first, or
    /// when cancelled through the handle (StopDelay).
    /// Scaled time (the default): waits at least until a later frame, and does not
    /// advance while the time scale is 0. ignoreTimeScale: real time; a delay of 0 or
    /// less runs `action` at once, inside the call (and returns an empty handle).
    /// On an inactive owner nothing is started and the handle is empty.
    static eng::RoutineHandle DelayToDo(eng::Component* mono, float delayTime, std::function<void()> action,
                                        bool ignoreTimeScale = false);
    /// Runs `action` once at the end of the current frame, after rendering (owned by
    /// `mono` as above).
    static eng::RoutineHandle DelayEndOfFrame(eng::Component* mono, std::function<void()> action);
    /// Ends a routine started above without running it; false if it had already ended.
    static bool StopDelay(eng::RoutineHandle handle);

    /// True when `str` is missing (null) or empty.
    static bool IsNullOrEntry(const char* str) { return str == nullptr || *str == '\0'; }
    static bool IsNullOrEntry(std::string_view str) { return str.empty(); }

    /// "x,y" → (x, y, 0); "x,y,z[,...]" → (x, y, z); fewer than two parts → (0, 0, 0).
    /// Parts are decimal numbers (surrounding blanks allowed). Throws
    /// std::invalid_argument naming the part when one is not a number.
    static eng::Vec3 ToVector3(std::string_view str);

    /// Sets the layer of `go` and of all its descendants.
    static void SetLayerIncludeChild(eng::SceneObject* go, int layer);
    /// Sets the layer of every descendant of `t`, depth first, but not of `t` itself.
    static void SetChildLayer(eng::Transform* t, int layer);
    /// Destroys (at the end of the frame) every child of `trans`, last child first.
    static void ClearChild(eng::Transform* trans);

    /// The localised text of `key` from the strings table, composite-formatted with
    /// `args` when there are any ("{0}" → the first argument's text form). A key
    /// without a row logs "语言配置表不包含key:" + key and gives "".
    template <class... Args>
    static std::string Language(std::string_view key, const Args&... args) {
        return LanguageArgs(key, std::vector<std::string>{ArgText(args)...});
    }
    static std::string LanguageArgs(std::string_view key, const std::vector<std::string>& args);

    /// Puts the localised text of `key`, formatted with `args`, into `text` and returns
    /// it. A key without a row logs as Language does and formats the label's current
    /// text instead.
    template <TextLabel L, class... Args>
    static std::string SetString(L& text, std::string_view key, const Args&... args) {
        std::string result = LocalisedOr(key, std::string(text.Text()), std::vector<std::string>{ArgText(args)...});
        text.SetText(result);
        return result;
    }
    /// The same for the engine's UI text label.
    template <class... Args>
    static std::string SetString(eng::Text& text, std::string_view key, const Args&... args) {
        return SetStringArgs(text, key, std::vector<std::string>{ArgText(args)...});
    }
    static std::string SetStringArgs(eng::Text& text, std::string_view key, const std::vector<std::string>& args);
    /// The row's text of `key` (or `fallbackFormat` when there is no row, logged),
    /// formatted with `args` when there are any.
    static std::string LocalisedOr(std::string_view key, std::string fallbackFormat,
                                   const std::vector<std::string>& args);

    /// The text form a format argument takes: a character is itself, not its code.
    template <class T>
    static std::string ArgText(const T& arg) {
        if constexpr (std::is_same_v<T, char>) return std::string(1, arg);
        else return eng::ToText(arg);
    }

    /// The text logged for a missing localisation key.
    static constexpr const char* kMissingKeyMessage = "语言配置表不包含key:";
};

}  // namespace game
