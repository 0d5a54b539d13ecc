#pragma once
// AnimationPassEvent: relays named animation events. Clip events that call
// "NameToEvent" with a text reach AniPassEvent's subscribers with that text.

#include <string>

#include "engine/anim/animation_event.h"
#include "engine/core/component.h"
#include "engine/core/listener_list.h"

namespace game {

class AnimationPassEvent : public eng::Behaviour, public eng::AnimationEventReceiver {
    ENG_TYPE(AnimationPassEvent)
public:
    /// Subscribers, called in order of subscription with the event's text.
    eng::ListenerList<const std::string&> AniPassEvent;

    /// Raises AniPassEvent(name) when anybody subscribed.
    void NameToEvent(const std::string& name);

    void OnAnimationEvent(const eng::AnimEvent& event) override;
};

}  // namespace game
