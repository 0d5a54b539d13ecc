#pragma once
// Events inside clips ("events" of a clip document) are delivered to every enabled
// component of the animated object that implements this interface, in component
// order, when playback passes the event's time.
//
//   class AnimationPassEvent : public eng::Behaviour, public eng::AnimationEventReceiver {
//       void OnAnimationEvent(const eng::AnimEvent& e) override {
//           if (e.function == "NameToEvent") NameToEvent(e.value);
//       }
//   };

#include "engine/anim/animation_clip.h"

namespace eng {

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    /// Runs on the main thread during the animation update; may play, stop, disable
    /// or destroy anything, its own animation included.
    virtual void OnAnimationEvent(const AnimEvent& event) = 0;
};

}  // namespace eng
