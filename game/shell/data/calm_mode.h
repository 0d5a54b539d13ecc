#pragma once
// Calm mode: the player's comfort switch for a quieter screen and hand. Off by
// default, and then nothing changes. On: no pull jitter or camera shake, no
// full-screen flashes, no vibration, and every particle effect thinned to
// kParticleDensity of its particles.
//
// Kept in the settings store under "GameSetting_calm" (int flag, 1 = on) and
// read from it on every call, like the sound switches. Code with a shake, a
// flash or a vibration asks CalmMode::On() before it plays one.

namespace game {

class CalmMode {
public:
    static constexpr const char* calm = "GameSetting_calm";
    /// Fraction of particles effects keep while calm mode is on.
    static constexpr float kParticleDensity = 0.35f;

    /// The stored flag equals 1 (absent: off). False without a settings store.
    static bool On();
    /// Writes the switch and applies it at once.
    static void Set(bool on);
    /// Brings the engine's particle density in line with the switch (at boot and
    /// whenever the switch may have changed behind our back).
    static void Apply();
};

}  // namespace game
