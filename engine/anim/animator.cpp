/*
 * Enters a named state by loading its clip and handing it, with the state's speed, to StartClip.
 * Enabling forgets the previous state and enters the default one.
 */
#include "engine/anim/animator.h"

#include "engine/core/log.h"
#include "engine/core/type_registry.h"

ENG_REGISTER_COMPONENT(eng::Animator)

namespace eng {

void Animator::Reflect(Reflector& r) {
    AnimatedBehaviour::Reflect(r);
    r.Field("states", states);
    r.Field("defaultState", defaultState);
}

void Animator::OnEnable() {
    AnimatedBehaviour::OnEnable();
    current_.clear();
    if (!defaultState.empty()) Play(defaultState);
}

// The first state of that name wins. Every failure leaves current_ as it was, since it is set only
// once StartClip has accepted the clip.
bool Animator::Play(std::string_view state) {
    if (!IsActiveAndEnabled()) return false;
    for (const AnimatorState& s : states) {
        if (s.name != state) continue;
        const AnimationClip* c = AnimationClip::Load(s.clip);
        if (!c) {
            Log::Warning(LogLabel() + ": state '" + s.name + "' has no clip ('" + s.clip + "' not found)");
            return false;
        }
        if (!StartClip(c, s.speed)) return false;
        current_ = s.name;
        return true;
    }
    Log::Warning(LogLabel() + ": no state '" + std::string(state) + "'");
    return false;
}

}  // namespace eng
