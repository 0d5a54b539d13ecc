#pragma once
// Stepping a World through whole frames, as the game loop would.

#include "engine/core/world.h"

namespace testsupport {

/// The frame of the game loop: 1/60 s.
constexpr float kFrame = 1.0f / 60;

/// Runs `frames` frames of `dt` seconds each.
inline void RunFrames(eng::World& world, int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) world.Frame(dt);
}

/// Runs frames of 1/60 s until `seconds` more of game time have passed (to the
/// nearest whole frame).
inline void RunSeconds(eng::World& world, double seconds) { RunFrames(world, static_cast<int>(seconds * 60 + 0.5)); }

}  // namespace testsupport
