/*
 * Turns static play, pause and stop calls into operations on audio sources that sit on the claimed
 * instance's scene object. A play by name loads the clip and passes it to the overload taking a
 * clip, which starts a source. Effects end in PlayNewEffect, which moves a finished source to a
 * fresh id or adds a new one, so the id map serves both as the list of sources and as the lookup
 * for later calls. A routine that re-arms itself trims surplus sources. Mute flags live in the
 * settings store, two of them behind caches that ResetClassState clears.
 */
#include "game/audio/sound_entity.h"

#include <cstdio>
#include <iterator>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"

namespace game {
namespace {

float Now() { return static_cast<float>(eng::Time::RealtimeSinceStartup()); }

void LogPlay(SoundPlayRecord::Kind kind, const eng::AudioClip* clip, int effectId = -1) {
    auto& log = SoundEntity::s_playLog.Get();
    // At 4096 records the oldest 2048 go in one step, so the next 2048 plays append without
    // shifting the vector.
    if (log.size() >= SoundEntity::kPlayLogLimit) log.erase(log.begin(), log.begin() + SoundEntity::kPlayLogLimit / 2);
    SoundPlayRecord record;
    record.gameTime = eng::World::Current() ? eng::Time::GameTime() : 0.0;
    record.kind = kind;
    if (clip) record.clip = clip->Name();
    record.effectId = effectId;
    log.push_back(std::move(record));
}

// A key that was never stored reads as 0, so sound is on by default.
bool StoredFlag(const char* key) { return eng::SettingsStore::Current()->GetInt(key, 0) == 1; }

void StoreFlag(const char* key, bool value) {
    eng::SettingsStore* store = eng::SettingsStore::Current();
    store->SetInt(key, value ? 1 : 0);
    store->Save();
}

void SetListenerVolume(bool muted) {
    // Without a world the volume is left alone; the stored flag is applied when a player wakes.
    if (eng::World::Current()) eng::AudioListener::SetVolume(muted ? 0.0f : 1.0f);
}

eng::AudioClip* LoadClip(const std::string& name) {
    return eng::AudioClip::Load(SoundEntity::audioClipPathPrefix + name);
}

// "Start playing again": a paused source continues where it was, a stopped one
// starts its clip over.
void PlayAgain(eng::AudioSource* source) {
    // A source that is already playing matches neither branch, so resuming twice does not restart
    // its clip.
    if (source->IsPaused()) source->UnPause();
    else if (!source->IsPlaying()) source->Play();
}

}  // namespace

PlayingEffectInfo::PlayingEffectInfo(eng::AudioSource* source, float startTime, bool isInPool, int keyEffectId)
    : Source(source), StartTime(startTime), IsInPool(isInPool), KeyEffectId(keyEffectId) {}

// ---- lifecycle ----------------------------------------------------------------

void SoundEntity::Awake() {
    // A later instance leaves here without a listener or a music source, and the other lifecycle
    // methods check IsActiveInstance for the same reason.
    if (s_instance) return;
    s_instance = this;
    InitAudioListener();
    SetListenerVolume(Mute());
    auto* bg = GetSceneObject()->AddComponent<eng::AudioSource>();
    bg->SetLoop(true);
    bg->SetPlayOnAwake(false);
    bg->SetMute(MuteBackground());
    m_bgAudioSource = bg;
}

void SoundEntity::Start() {
    if (IsActiveInstance()) ScheduleCheck();
}

// Deactivation cancels the object's routines; the clean-up resumes with it. A
// component merely disabled keeps its running clean-up, which must not double.
void SoundEntity::OnEnable() {
    // Before Start has run, scheduling is left to Start, which does not look for a running
    // routine; scheduling here as well would leave two clean-up chains.
    if (!HasStarted() || !IsActiveInstance()) return;
    if (GetSceneObject()->GetWorld()->GetScheduler().IsRunning(checkRoutine_)) return;
    ScheduleCheck();
}

// Each delay fires once and its callback books the next, so the handle must be stored anew each
// time: OnEnable uses it to tell whether the chain is still alive.
void SoundEntity::ScheduleCheck() {
    eng::World* world = GetSceneObject()->GetWorld();
    checkRoutine_ = world->GetScheduler().Delay(this, kCheckInterval, [this] {
        CheckEffectAudioSource();
        ScheduleCheck();
    });
}

void SoundEntity::Reflect(eng::Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("m_lastEffectId", m_lastEffectId);
    r.Field("m_audioListener", m_audioListener);
    r.Field("m_bgAudioSource", m_bgAudioSource);
}

void SoundEntity::ResetClassState() {
    s_instance.Reset();
    s_lastPlayingBgMusicName.Get().clear();
    s_playLog.Get().clear();
    OnMuteCallback.Get().RemoveAllListeners();
    // Clearing the Getted flags is what sends the next read back to the settings store; resetting
    // the cached values alone would just report "not muted".
    muteSoundEffectGetted.Get() = muteSoundEffect.Get() = false;
    muteBackgroundGetted.Get() = muteBackground.Get() = false;
}

// ---- background music -------------------------------------------------------

void SoundEntity::PlayBackgroundMusic(const std::string& name, float volume) {
    // Asking again for the same name does nothing even while the music is paused;
    // ResumeBackgroundMusic continues it.
    if (!s_instance || name == s_lastPlayingBgMusicName.Get()) return;
    eng::AudioClip* clip = LoadClip(name);
    eng::Log::Info("PlayBackgroundMusic " + audioClipPathPrefix + name);
    if (!clip) {
        eng::Log::Info("SoundEntity: not found audio clip " + name);
        return;
    }
    // Recorded only once the clip has loaded, so a name that failed can be requested again later.
    s_lastPlayingBgMusicName.Get() = name;
    PlayBackgroundMusic(clip, volume);
}

void SoundEntity::PlayBackgroundMusic(eng::AudioClip* clip, float volume) {
    eng::AudioSource* bg = BgAudioSource();
    if (!bg) return;
    if (!clip) {
        eng::Log::Warning("SoundEntity: PlayBackgroundMusic without a clip; the current music goes on");
        return;
    }
    bg->SetClip(clip);
    bg->SetVolume(volume);
    bg->Play();
    LogPlay(SoundPlayRecord::Kind::Music, clip);
    // The source is started even when muted, so SetMuteBackground(false) only has to lift the mute
    // for the music to be heard.
    if (MuteBackground()) bg->SetMute(true);
}

void SoundEntity::PauseBackgroundMusic() {
    if (eng::AudioSource* bg = BgAudioSource()) {
        bg->Pause();
        LogPlay(SoundPlayRecord::Kind::MusicPause, nullptr);
    }
}

void SoundEntity::ResumeBackgroundMusic() {
    if (eng::AudioSource* bg = BgAudioSource()) {
        PlayAgain(bg);
        LogPlay(SoundPlayRecord::Kind::MusicResume, nullptr);
    }
}

eng::AudioSource* SoundEntity::BgAudioSource() { return s_instance ? s_instance->m_bgAudioSource.Get() : nullptr; }

// ---- effects ------------------------------------------------------------------

int SoundEntity::PlayEffect(const std::string& name, bool loop, float volume, float delay) {
    // The clip is loaded before the mute switch is checked, so a missing clip is reported even
    // while effects are off.
    eng::AudioClip* clip = LoadClip(name);
    if (!clip) {
        eng::Log::Warning("SoundEntity: not found audio clip " + name);
        return -1;
    }
    return PlayEffect(clip, loop, volume, delay);
}

int SoundEntity::PlayEffect(eng::AudioClip* clip, bool loop, float volume, float delay) {
    if (!s_instance || MuteSoundEffect()) return -1;
    // A source started without a clip would sound nothing yet hold an id.
    if (!clip) {
        eng::Log::Warning("SoundEntity: PlayEffect without a clip");
        return -1;
    }
    return s_instance->PlayNewEffect(clip, loop, volume, delay);
}

void SoundEntity::PlayEffectOneShot(const std::string& name, float volume) {
    // Checked before loading, so a muted one-shot costs no load. The overload checks again because
    // it can be called directly.
    if (!s_instance || MuteSoundEffect()) return;
    eng::AudioClip* clip = LoadClip(name);
    if (!clip) {
        eng::Log::Warning("SoundEntity: not found audio clip " + name);
        return;
    }
    PlayEffectOneShot(clip, volume);
}

void SoundEntity::PlayEffectOneShot(eng::AudioClip* clip, float volume) {
    if (!s_instance || MuteSoundEffect()) return;
    if (!clip) {
        eng::Log::Warning("SoundEntity: PlayEffectOneShot without a clip");
        return;
    }
    if (eng::AudioSource* bg = BgAudioSource()) {
        // No record enters the effect map, so StopEffect and StopAllEffect do not reach a
        // one-shot.
        bg->PlayOneShot(clip, volume);
        LogPlay(SoundPlayRecord::Kind::OneShot, clip);
    }
}

void SoundEntity::StopEffect(int effectId) {
    // Lets a caller pass on the -1 of a play that never started without checking it first.
    if (effectId < 0 || !s_instance) return;
    s_instance->StopEffectImmediate(effectId);
}

void SoundEntity::StopAllEffect() {
    if (s_instance) s_instance->StopAllEffectImmediate();
}

void SoundEntity::StopAllEffectExcept(int effectId) {
    if (s_instance) s_instance->StopAllEffectImmediateExcept(effectId);
}

bool SoundEntity::IsPlaying(int effectId) {
    PlayingEffectInfo* info = FindEffect(effectId);
    return info && info->Source && info->Source->IsPlaying();
}

void SoundEntity::PauseEffect(int effectId) {
    PlayingEffectInfo* info = FindEffect(effectId);
    if (!info || !info->Source) return;
    info->Source->Pause();
    // A paused source reports that it is not playing, so without this flag PlayNewEffect would
    // take it for a finished one and hand it to another sound.
    info->IsPause = true;
}

void SoundEntity::ResumeEffect(int effectId) {
    PlayingEffectInfo* info = FindEffect(effectId);
    if (!info || !info->Source) return;
    PlayAgain(info->Source.Get());
    // Ends the protection, so the source can be reused once its clip has finished.
    info->IsPause = false;
}

PlayingEffectInfo* SoundEntity::FindEffect(int effectId) {
    return s_instance ? s_instance->QueryEffect(effectId) : nullptr;
}

PlayingEffectInfo* SoundEntity::QueryEffect(int effectId) {
    auto it = m_allEffectDict.find(effectId);
    return it == m_allEffectDict.end() ? nullptr : &it->second;
}

// Scans in ascending id order, so the finished source registered longest ago is taken first.
// Example: 1025 is playing and 1026, started at 3.0 s, has ended; at 5.0 s a new effect takes over
// the source of 1026, registers it as 1027, and 1026 no longer exists.
int SoundEntity::PlayNewEffect(eng::AudioClip* clip, bool loop, float volume, float delay) {
    float now = Now();
    PlayingEffectInfo info;
    bool reused = false;
    for (auto it = m_allEffectDict.begin(); it != m_allEffectDict.end(); ++it) {
        PlayingEffectInfo& candidate = it->second;
        if (!candidate.Source || candidate.Source->IsPlaying() || candidate.IsPause) continue;
        // Passed over even when it reports not playing: a source started at 5.00 s is 0.05 s old
        // at 5.05 s, so another one is used.
        if (now - candidate.StartTime <= EFFECT_MIN_PLAY_TIME) continue;
        info = candidate;  // keeps its pool flag
        // Erasing invalidates both the iterator and the candidate reference, so the record is
        // copied beforehand and the loop is left right after.
        m_allEffectDict.erase(it);
        reused = true;
        break;
    }
    if (!reused) {
        auto* source = GetSceneObject()->AddComponent<eng::AudioSource>();
        source->SetPlayOnAwake(false);
        // The size is read before the new record is added: 0 and 1 give pool sources, 2 and above
        // give temporary ones. Pool records are moved to new ids but not dropped, so the pool does
        // not grow past two.
        bool inPool = m_allEffectDict.size() < static_cast<size_t>(EFFECT_SOURCE_POOL_SIZE);
        info = PlayingEffectInfo(source, now, inPool, 0);
    }
    info.StartTime = now;
    info.IsPause = false;
    // A reused source gets a new id too, so a caller still holding the old one cannot stop or
    // pause the newer sound by mistake.
    info.KeyEffectId = ++m_lastEffectId;
    eng::AudioSource* source = info.Source.Get();
    // Loop, clip and volume are all set again, because a reused source still carries the values of
    // its previous sound.
    source->SetLoop(loop);
    source->SetClip(clip);
    source->SetVolume(volume);
    source->Play(delay);
    m_allEffectDict[info.KeyEffectId] = info;
    LogPlay(SoundPlayRecord::Kind::Effect, clip, info.KeyEffectId);
    return info.KeyEffectId;
}

std::string SoundEntity::PlayLogLine(const SoundPlayRecord& record) {
    // Indexed by the enum value, so the order must match SoundPlayRecord::Kind; a new kind needs
    // its word here, or the lookup runs past the end.
    static constexpr const char* kKinds[] = {"music", "effect", "oneshot", "music-pause", "music-resume"};
    // Only the time and the kind go through the fixed buffer; the clip name, whose length is not
    // bounded, is appended to the string.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "sound %.3f %s", record.gameTime, kKinds[static_cast<int>(record.kind)]);
    std::string line = buffer;
    if (!record.clip.empty()) line += " " + record.clip;
    if (record.effectId >= 0) line += " " + std::to_string(record.effectId);
    return line;
}

// ---- stopping and clean-up --------------------------------------------------

void SoundEntity::StopRecord(PlayingEffectInfo& info) {
    // Without this, a pool source stopped while paused would keep its protection and PlayNewEffect
    // would go on skipping it.
    info.IsPause = false;
    if (eng::AudioSource* source = info.Source.Get()) {
        source->Stop();
        source->SetClip(nullptr);
    }
}

void SoundEntity::StopEffectImmediate(int effectId) {
    auto it = m_allEffectDict.find(effectId);
    if (it == m_allEffectDict.end()) return;
    StopRecord(it->second);
    // A pool source stays registered under its id, silent, until PlayNewEffect takes it. Others
    // lose both source and record, and the record goes even if the source is already gone.
    if (!it->second.IsInPool) {
        if (it->second.Source) eng::Destroy(it->second.Source.Get());
        m_allEffectDict.erase(it);
    }
}

// Effect ids are never negative, so -1 spares nothing.
void SoundEntity::StopAllEffectImmediate() { StopAllEffectImmediateExcept(-1); }

// The first pass silences everything but the spared id; the second removes the temporary sources.
// An id that is not registered spares nothing.
void SoundEntity::StopAllEffectImmediateExcept(int effectId) {
    for (auto& [id, info] : m_allEffectDict) {
        if (id != effectId) StopRecord(info);
    }
    for (auto it = m_allEffectDict.begin(); it != m_allEffectDict.end();) {
        if (it->first != effectId && !it->second.IsInPool) {
            if (it->second.Source) eng::Destroy(it->second.Source.Get());
            // erase returns the next element, so the iterator is advanced only in the other
            // branch.
            it = m_allEffectDict.erase(it);
        } else {
            ++it;
        }
    }
}

void SoundEntity::CheckEffectAudioSource() {
    // The first two records are pool sources, so up to that size there is nothing to destroy.
    if (m_allEffectDict.size() <= static_cast<size_t>(EFFECT_SOURCE_POOL_SIZE)) return;
    float now = Now();
    for (auto it = m_allEffectDict.begin(); it != m_allEffectDict.end();) {
        PlayingEffectInfo& info = it->second;
        // A record whose source no longer exists counts as finished, so it is dropped as well.
        bool finished = !info.Source || !info.Source->IsPlaying();
        if (!info.IsInPool && finished && !info.IsPause && now - info.StartTime > EFFECT_MIN_PLAY_TIME) {
            if (info.Source) eng::Destroy(info.Source.Get());
            it = m_allEffectDict.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- switches and listener ---------------------------------------------------

bool SoundEntity::Mute() { return StoredFlag(kMuteKey); }

void SoundEntity::SetMute(bool mute) {
    // Stored before the subscribers run, so one that calls Mute() reads the new value.
    StoreFlag(kMuteKey, mute);
    SetListenerVolume(mute);
    OnMuteCallback.Get().Invoke(mute);
}

bool SoundEntity::MuteSoundEffect() {
    // The separate flag tells "not read yet" from "read as false"; otherwise an unmuted setting
    // would be fetched from the store on each play.
    if (!muteSoundEffectGetted.Get()) {
        muteSoundEffect.Get() = StoredFlag(kMuteSoundEffectKey);
        muteSoundEffectGetted.Get() = true;
    }
    return muteSoundEffect.Get();
}

void SoundEntity::SetMuteSoundEffect(bool mute) {
    // Takes effect from the next play: effects already sounding go on until they end or are
    // stopped.
    muteSoundEffect.Get() = mute;
    muteSoundEffectGetted.Get() = true;
    StoreFlag(kMuteSoundEffectKey, mute);
}

bool SoundEntity::MuteBackground() {
    if (!muteBackgroundGetted.Get()) {
        muteBackground.Get() = StoredFlag(kMuteBackgroundKey);
        muteBackgroundGetted.Get() = true;
    }
    return muteBackground.Get();
}

void SoundEntity::SetMuteBackground(bool mute) {
    muteBackground.Get() = mute;
    muteBackgroundGetted.Get() = true;
    StoreFlag(kMuteBackgroundKey, mute);
    // With no player the choice is still cached and stored, and Awake applies it to the source it
    // creates.
    if (eng::AudioSource* bg = BgAudioSource()) bg->SetMute(mute);
}

void SoundEntity::RemoveAudioListener() {
    if (s_instance) s_instance->DeleteAudioListener();
}

void SoundEntity::CreateAudioListener() {
    if (s_instance) s_instance->InitAudioListener();
}

void SoundEntity::InitAudioListener() {
    // Keeps the object to one listener when CreateAudioListener is called while one exists.
    if (m_audioListener) return;
    m_audioListener = GetSceneObject()->AddComponent<eng::AudioListener>();
}

void SoundEntity::DeleteAudioListener() {
    if (m_audioListener) eng::Destroy(m_audioListener.Get());
    // Cleared at once, so a following InitAudioListener adds a new listener instead of stopping at
    // the old reference.
    m_audioListener.Reset();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::SoundEntity)
