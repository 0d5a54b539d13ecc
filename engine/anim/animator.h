#pragma once
// Animator: named states, each playing one clip, entered by name.
//
//   if (auto* chest = finish->GetComponentInChildren<Animator>(true)) chest->Play("chestbox_open");
//
// The default state (if any) is entered whenever the animator becomes enabled and
// active; Play(state) enters a state from the start of its clip. A state's clip
// that plays once holds its last pose until another state is entered. Prefab fields:
//   { "type": "Animator", "defaultState": "chestbox_idle",
//     "states": [ { "name": "chestbox_idle", "clip": "Anim/chestbox_idle" },
//                 { "name": "chestbox_open", "clip": "Anim/chestbox_open", "speed": 1 } ] }

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animated_behaviour.h"

namespace eng {

struct AnimatorState {
    std::string name;
    std::string clip;  // resource path
    float speed = 1;

    void Reflect(Reflector& r) {
        r.Field("name", name);
        r.Field("clip", clip);
        r.Field("speed", speed);
    }
};

class Animator : public AnimatedBehaviour {
    ENG_TYPE(Animator)
public:
    Animator() = default;

    std::vector<AnimatorState> states;
    std::string defaultState;  // "" for none

    /// Enters `state` from the start of its clip. False, with a warning, when there
    /// is no such state or its clip cannot be loaded; false (quietly) while the
    /// animator is not active and enabled.
    bool Play(std::string_view state);
    /// The current state's clip is still advancing.
    bool IsPlaying() const { return IsClipPlaying(); }
    /// The state entered last ("" before any).
    const std::string& CurrentState() const { return current_; }
    bool IsInState(std::string_view state) const { return !current_.empty() && current_ == state; }

    void Reflect(Reflector& r) override;
    void OnEnable() override;

private:
    std::string current_;
};

}  // namespace eng
