#pragma once
// AudioListener: marks the object that hears the scene (the game keeps one, on
// the sound player's object). Sound is not positional here, so the listener
// carries no state of its own; its class-level volume is the global volume of
// the current world's audio (0 silences everything, 1 is full).

#include "engine/core/component.h"

namespace eng {

class AudioListener : public Behaviour {
    ENG_TYPE(AudioListener)
public:
    AudioListener() { wantsUpdates = false; }

    /// The global volume 0..1 of the current world's audio.
    static float Volume();
    static void SetVolume(float volume);
};

}  // namespace eng
