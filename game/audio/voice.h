#pragma once
// Voice: the game-facing sound API. Keeps the player's switches for sound
// effects, music and vibration in the settings store, turns sound keys of the
// sound table (SoundConfig) into clips played by the sound player (SoundEntity),
// applies the table's mutual-exclusion lists, and remembers the latest effect id
// of every sound key. Everything is class-level.
//
// Switches (settings store, int flags, 1 = on, absent = on), read on every call:
//   "GameSetting_voice"    sound effects     GetVoice / SetVoice
//   "GameSetting_music"    music             GetMusic / SetMusic
//   "GameSetting_vibrate"  vibration         GetVration / SetVration (the settings panel)
// They are independent of the sound player's own mute keys.
//
// Failures return -1 (or do nothing) after one log line, never more.
// Main thread only.

#include <map>
#include <optional>
#include <string>

#include "engine/core/world_slot.h"

namespace game {

class SoundConfig;

class Voice {
public:
    static constexpr const char* voice = "GameSetting_voice";
    static constexpr const char* music = "GameSetting_music";
    static constexpr const char* vibrate = "GameSetting_vibrate";

    /// Sound key of the background music.
    static inline eng::WorldSlot<std::string> BgMusicName{eng::NewWorlds::StartFresh, "BGM:bg"};
    /// The background music has been started.
    static inline eng::WorldSlot<bool> IsPlayingBackMusic;
    /// The background music is paused by the facade.
    static inline eng::WorldSlot<bool> IsPauseBackMusic;
    /// For each sound key, the effect id of its latest play; entries are replaced, never removed.
    static inline eng::WorldSlot<std::map<std::string, int>> s_soundIds;
    /// Second folder tried for clips.
    static inline const std::string s_default_audio_path = "Audio/";
    /// First folder tried for clips; none means the bare clip name is tried first.
    static inline eng::WorldSlot<std::optional<std::string>> s_localization_audio_path;

    // ---- switches ----
    static bool GetVoice();
    static bool GetMusic();
    static void SetVoice(bool able);
    /// Writes the switch; with DoMusic, also starts (able) or pauses (!able) the music.
    static void SetMusic(bool able, bool DoMusic = true);

    // ---- music ----
    /// Starts the background music the first time, resumes it when the facade paused
    /// it, and does nothing while it plays or while music is off.
    static void PlayBgMusic();
    /// Pauses the background music whatever the switch says.
    static void PauseBackMusic();
    /// Plays one of the key's clips (picked at random) as the background music;
    /// nothing while music is off. The same clip is not restarted.
    static void PlayBackground(const std::string& key);
    /// Switches the music key and starts it; only while the sound-effects switch is on.
    static void PlayNewBgMusic(const std::string& musicName);

    // ---- effects: an effect id, or -1 when nothing was started ----
    /// With the row's delay, loop flag and volume.
    static int PlaySoundEffect(const std::string& soundKey);
    /// The full form: `delay`, `isLoop` and `volume` are played with; the row (looked
    /// up when `st` is null) supplies the clip names and the mutex lists. A one-shot
    /// returns -1 and records nothing.
    static int PlaySoundEffect(const std::string& soundKey, float delay, bool isLoop, float volume,
                               bool bOneShot = false, const SoundConfig* st = nullptr);
    static void PlaySoundEffectOneShot(const std::string& soundKey);

    /// By sound key: act on the key's latest effect id; a key never played is ignored.
    static void StopSoundEffect(const std::string& soundKey);
    static bool IsPlaySoundEffect(const std::string& soundKey);
    static void PauseEffect(const std::string& soundKey);
    static void ResumeEffect(const std::string& soundKey);
    /// By effect id: forwarded to the sound player.
    static void StopSoundEffect(int soundId);
    static bool IsPlaySoundEffect(int soundId);
    static void PauseEffect(int soundId);
    static void ResumeEffect(int soundId);

    // ---- vibration ----
    static bool GetVration();
    /// Writes 1 or 0 to "GameSetting_vibrate".
    static void SetVration(bool able);
    /// A short vibration through the native bridge (StartShock(50, 1)) unless
    /// vibration is off. `strength` does not reach the bridge: every vibration is
    /// the same.
    static void PlayVibration(int strength = 1);

    /// Forgets the class-level state, as at the start of a run (tests).
    static void ResetClassState();
};

}  // namespace game
