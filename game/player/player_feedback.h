#pragma once
// The ball's haptic feedback: the short vibration at every fixing and launch.

#include "game/audio/voice.h"
#include "game/shell/data/calm_mode.h"

namespace game {

/// The vibration of strength 2 (subject to the player's vibration switch; none
/// in calm mode).
inline void Vibrate() {
    if (!CalmMode::On()) Voice::PlayVibration(2);
}

}  // namespace game
