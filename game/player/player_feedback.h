#pragma once
// The ball's haptic feedback: the short vibration at every fixing and launch.

#include "game/audio/voice.h"

namespace game {

/// The vibration of strength 2 (subject to the player's vibration switch).
inline void Vibrate() { Voice::PlayVibration(2); }

}  // namespace game
