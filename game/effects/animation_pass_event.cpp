/*
 * Filters incoming animation events by function name; an event that names another function is
 * dropped, and one without subscribers is lost.
 */
#include "game/effects/animation_pass_event.h"

#include "engine/core/type_registry.h"

namespace game {

void AnimationPassEvent::NameToEvent(const std::string& name) {
    if (!AniPassEvent.Empty()) AniPassEvent.Invoke(name);
}

void AnimationPassEvent::OnAnimationEvent(const eng::AnimEvent& event) {
    if (event.function == "NameToEvent") NameToEvent(event.value);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::AnimationPassEvent)
