#pragma once
// MusicDuck: the music steps back under a big moment (a burst, the finish, a
// lost game) so that its sound is heard, and comes back once it has passed.
// It lives on the sound player's scene object (added on first use) and acts on
// the background source's volume, in real time, so a paused game does not hold
// the music down. Main thread only.

#include "engine/core/component.h"

namespace game {

class MusicDuck : public eng::Behaviour {
    ENG_TYPE(MusicDuck)
public:
    /// How fast the music steps back and comes again, seconds.
    static constexpr float kDownSeconds = 0.04f;
    static constexpr float kUpSeconds = 0.6f;

    /// Brings the music down to `level` (0..1 of its volume) for `hold` seconds,
    /// then back up. A deeper or longer duck wins over one under way. Nothing
    /// without a sound player.
    static void Duck(float level, float hold);

    /// The music's share of its own volume now (1 when not ducked).
    float Gain() const { return gain_; }

    void Update() override;

private:
    void Apply();

    float gain_ = 1;
    float level_ = 1;
    float holdLeft_ = 0;
    /// The background source's volume before the duck began.
    float baseVolume_ = 1;
};

}  // namespace game
