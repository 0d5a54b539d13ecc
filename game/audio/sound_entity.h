#pragma once
// SoundEntity: the component that plays the game's audio — one looping
// background-music source, effect sources handed out under integer effect ids,
// one-shots, and three persisted mute switches. Boot adds it to its persistent
// object, so one live instance exists per run; the game reaches it only through
// the sound facade (Voice).
//
// The class-level operations act on s_instance, the first SoundEntity created
// (later ones stay inert; the slot frees itself when that instance dies). With no
// instance they do nothing, or return -1 / false / null.
//
// Effect ids start at 1025 and rise by one per effect started; an id is never
// handed out twice in a run. Effect sources are reused: the first two become pool
// sources that live as long as the player; others are destroyed by the
// once-a-second clean-up once they have finished (when three or more exist) or
// when stopped. A source started less than EFFECT_MIN_PLAY_TIME ago, or paused by
// PauseEffect, is never reused or cleaned up. Times are real time since start-up
// (Time::RealtimeSinceStartup).
//
// Settings-store keys (int flags, 1 = set): "isSound2DMute" (master mute: the
// listener volume is 0), "isSound2DMuteSoundEffect" (no effect or one-shot
// starts), "isSound2DMuteBackground" (the background source is muted).
// Main thread only.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/listener_list.h"
#include "engine/core/ref.h"
#include "engine/core/scheduler.h"
#include "engine/core/world_slot.h"

namespace eng {
class AudioClip;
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

/// One start (or pause, resume) the sound player made: what the game asked for,
/// seen where it reaches the audio sources.
struct SoundPlayRecord {
    enum class Kind { Music, Effect, OneShot, MusicPause, MusicResume };
    /// Scaled game time (Time::GameTime) of the request, seconds.
    double gameTime = 0;
    Kind kind = Kind::Effect;
    /// The clip's name ("sling"); empty for pause and resume.
    std::string clip;
    /// The effect id, or -1 (music, one-shots, pause, resume).
    int effectId = -1;
};

class SoundEntity : public eng::Behaviour {
    ENG_TYPE(SoundEntity)
public:
    /// Effect sources retained for reuse.
    static constexpr int EFFECT_SOURCE_POOL_SIZE = 2;
    /// Seconds after its start during which an effect source is not reused or cleaned up.
    static constexpr float EFFECT_MIN_PLAY_TIME = 0.1f;
    /// Seconds between two clean-ups (the first one this long after the first frame).
    static constexpr float kCheckInterval = 1.0f;

    static constexpr const char* kMuteKey = "isSound2DMute";
    static constexpr const char* kMuteSoundEffectKey = "isSound2DMuteSoundEffect";
    static constexpr const char* kMuteBackgroundKey = "isSound2DMuteBackground";

    /// The live player: the first instance created; null before boot and after it dies.
    static inline eng::WorldRef<SoundEntity> s_instance;
    using OnMuteDelegate = std::function<void(bool isMute)>;

    /// Prefix of every clip path ("Audio/" + name).
    static inline const std::string audioClipPathPrefix = "Audio/";
    /// Name of the background music last started by name.
    static inline eng::WorldSlot<std::string> s_lastPlayingBgMusicName;
    /// Raised (each subscriber, in order) when Mute is written.
    static inline eng::WorldSlot<eng::ListenerList<bool>> OnMuteCallback;
    static inline eng::WorldSlot<bool> muteSoundEffectGetted;
    static inline eng::WorldSlot<bool> muteSoundEffect;
    static inline eng::WorldSlot<bool> muteBackgroundGetted;
    static inline eng::WorldSlot<bool> muteBackground;

    /// The listener on the player's object.
    eng::Ref<eng::AudioListener> m_audioListener;
    /// The looping background-music source.
    eng::Ref<eng::AudioSource> m_bgAudioSource;
    /// Last effect id handed out; the first effect gets 1025.
    int m_lastEffectId = 1024;
    /// Every effect source the player knows, by its current effect id (ascending
    /// ids: the order in which the records were registered).
    std::map<int, PlayingEffectInfo> m_allEffectDict;

    // ---- background music ----
    /// Loads "Audio/" + name and plays it on the background source; the music last
    /// started by this name is never restarted. A missing clip is logged and leaves
    /// the current music (and s_lastPlayingBgMusicName) as it was.
    static void PlayBackgroundMusic(const std::string& name, float volume = 1.0f);
    /// Plays `clip` from the start on the background source (muted while
    /// MuteBackground is set).
    static void PlayBackgroundMusic(eng::AudioClip* clip, float volume = 1.0f);
    static void PauseBackgroundMusic();
    /// Continues paused music (or starts the background source's clip again).
    static void ResumeBackgroundMusic();
    /// The background source of the instance; null without one.
    static eng::AudioSource* BgAudioSource();

    // ---- effects: an effect id, or -1 when nothing was started ----
    /// Loads "Audio/" + name; a missing clip warns "SoundEntity: not found audio clip <name>".
    static int PlayEffect(const std::string& name, bool loop = false, float volume = 1.0f, float delay = 0.0f);
    /// -1 while MuteSoundEffect is set.
    static int PlayEffect(eng::AudioClip* clip, bool loop = false, float volume = 1.0f, float delay = 0.0f);
    /// Once, overlapping, through the background source; no id, no pool entry.
    /// Nothing while MuteSoundEffect is set.
    static void PlayEffectOneShot(const std::string& name, float volume = 1.0f);
    static void PlayEffectOneShot(eng::AudioClip* clip, float volume = 1.0f);
    /// Negative ids are ignored, as are ids that are not registered.
    static void StopEffect(int effectId);
    static void StopAllEffect();
    static void StopAllEffectExcept(int effectId);
    /// The registered source's playing state (false while paused); false for an
    /// unregistered id.
    static bool IsPlaying(int effectId);
    static void PauseEffect(int effectId);
    static void ResumeEffect(int effectId);
    /// The record registered under `effectId`, or null. Valid until the next
    /// effect operation.
    static PlayingEffectInfo* FindEffect(int effectId);

    // ---- switches (read and written through the settings store) ----
    /// Read from the store on every call.
    static bool Mute();
    /// Writes the key, saves the store at once, sets the listener volume (0 when
    /// muted, 1 otherwise) and raises OnMuteCallback.
    static void SetMute(bool mute);
    /// Loaded from the store on the first read, then cached for the run.
    static bool MuteSoundEffect();
    static void SetMuteSoundEffect(bool mute);
    /// Loaded on the first read, then cached; writing also (un)mutes the
    /// background source.
    static bool MuteBackground();
    static void SetMuteBackground(bool mute);

    static void RemoveAudioListener();
    static void CreateAudioListener();

    // ---- the play log: which clip played when, for --sound-log and tests ----
    /// Oldest first. Holds the latest kPlayLogLimit records at most (older halves
    /// are dropped as it fills). Cleared by ResetClassState.
    static inline eng::WorldSlot<std::vector<SoundPlayRecord>> s_playLog;
    static constexpr size_t kPlayLogLimit = 4096;
    /// "sound 1.234 effect sling 1025" (time, kind, clip, id when one was given).
    static std::string PlayLogLine(const SoundPlayRecord& record);

    // ---- instance operations (on s_instance) ----
    int PlayNewEffect(eng::AudioClip* clip, bool loop, float volume, float delay);
    void StopEffectImmediate(int effectId);
    void StopAllEffectImmediate();
    void StopAllEffectImmediateExcept(int effectId);
    PlayingEffectInfo* QueryEffect(int effectId);
    /// Destroys finished sources that are not pool sources, once three or more
    /// records exist. Runs every kCheckInterval seconds of game time.
    void CheckEffectAudioSource();
    void InitAudioListener();
    void DeleteAudioListener();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Reflect(eng::Reflector& r) override;

    /// True for the instance that is s_instance (a second SoundEntity is inert).
    bool IsActiveInstance() const { return s_instance.Get() == this; }

    /// Forgets the class-level state (instance, last music name, mute caches,
    /// subscribers), as at the start of a run. Tests call it between runs.
    static void ResetClassState();

private:
    void ScheduleCheck();
    void StopRecord(PlayingEffectInfo& info);
    eng::RoutineHandle checkRoutine_;
};

}  // namespace game
