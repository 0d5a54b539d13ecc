#pragma once
// SoundEntity: the component that plays the game's audio (background music,
// effects under integer effect ids, one-shots, three persisted mute switches).
// Boot adds it to its persistent object, so one live instance exists per run;
// the game reaches it only through the sound facade.
//
// Provided so far: registration and the single-instance rule (the first
// SoundEntity created becomes s_instance, later ones stay inert; the slot frees
// itself when that instance is destroyed). The state below is declared but not
// yet used: playback, the effect pool and its clean-up, the mute switches and
// the audio listener arrive with the full sound player.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class AudioListener;
class AudioSource;
}  // namespace eng

namespace game {

/// One effect audio source the player knows.
struct PlayingEffectInfo {
    PlayingEffectInfo() = default;
    PlayingEffectInfo(eng::AudioSource* source, float startTime, bool isInPool, int keyEffectId);

    eng::Ref<eng::AudioSource> Source;
    /// Real time since start-up (seconds) when the source was last started.
    float StartTime = 0;
    /// Retained for reuse; never destroyed by the clean-up.
    bool IsInPool = false;
    /// The effect id under which it is registered now.
    int KeyEffectId = 0;
    /// Paused by PauseEffect; protected from reuse and clean-up.
    bool IsPause = false;
};

class SoundEntity : public eng::Behaviour {
    ENG_TYPE(SoundEntity)
public:
    /// Effect sources retained for reuse.
    static constexpr int EFFECT_SOURCE_POOL_SIZE = 2;
    /// Seconds after its start during which an effect source is not reused or cleaned up.
    static constexpr float EFFECT_MIN_PLAY_TIME = 0.1f;

    /// The live player: the first instance created; null before boot and after it dies.
    static inline eng::Ref<SoundEntity> s_instance;
    using OnMuteDelegate = std::function<void(bool isMute)>;

    /// Prefix of every clip path ("Audio/" + name).
    static inline const std::string audioClipPathPrefix = "Audio/";
    /// Name of the background music last started by name.
    static inline std::string s_lastPlayingBgMusicName;
    /// Raised when Mute is written.
    static inline std::vector<OnMuteDelegate> OnMuteCallback;
    static inline bool muteSoundEffectGetted = false;
    static inline bool muteSoundEffect = false;
    static inline bool muteBackgroundGetted = false;
    static inline bool muteBackground = false;

    /// The listener on the player's object.
    eng::Ref<eng::AudioListener> m_audioListener;
    /// The looping background-music source.
    eng::Ref<eng::AudioSource> m_bgAudioSource;
    /// Last effect id handed out; the first effect gets 1025.
    int m_lastEffectId = 1024;
    /// Every effect source the player knows, by its current effect id.
    std::map<int, PlayingEffectInfo> m_allEffectDict;

    void Awake() override;
    void Reflect(eng::Reflector& r) override;

    /// True for the instance that is s_instance (a second SoundEntity is inert).
    bool IsActiveInstance() const { return s_instance.Get() == this; }
};

}  // namespace game
