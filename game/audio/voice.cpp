/*
 * Turns sound keys into clips for SoundEntity, and gates playing on switches that are read afresh
 * from the settings store. Effects funnel into the six-argument PlaySoundEffect, which picks a
 * clip name, applies the row's mutex lists, loads the clip and records the id under its key. The
 * by-key stop, pause and query calls look that id up and hand it to their by-id overloads. Music
 * keeps no id: two flags, started and paused, decide whether PlayBgMusic starts, resumes or does
 * nothing.
 */
#include "game/audio/voice.h"

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/split_text.h"
#include "engine/platform/native_bridge.h"
#include "engine/store/settings_store.h"
#include "game/audio/sound_config.h"
#include "game/audio/sound_entity.h"

namespace game {
namespace {

// Only the exact value 1 counts as on, so a stored 2 reads as off; the default of 1 makes a
// missing key read as on.
bool SwitchOn(const char* key) { return eng::SettingsStore::Current()->GetInt(key, 1) == 1; }

// One of the ":"-separated clip names, uniformly at random. A single name draws
// no number: the game's random sequence (glass cuts, pull jitter) must not depend
// on whether a sound played, or a muted game would play differently.
std::string PickName(const std::string& names) {
    if (names.find(':') == std::string::npos) return names;
    std::vector<std::string> parts = eng::SplitText(names, ':');
    // Three names give Range(0, 3), and the result indexes parts directly, so this relies on the
    // upper bound being exclusive.
    return parts[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(parts.size())))];
}

}  // namespace

// ---- switches ------------------------------------------------------------------

bool Voice::GetVoice() { return SwitchOn(voice); }
bool Voice::GetMusic() { return SwitchOn(music); }
bool Voice::GetVration() { return SwitchOn(vibrate); }

void Voice::SetVoice(bool able) { eng::SettingsStore::Current()->SetInt(voice, able ? 1 : 0); }
void Voice::SetVration(bool able) { eng::SettingsStore::Current()->SetInt(vibrate, able ? 1 : 0); }

// The switch is stored before the music is touched because PlayBgMusic reads it back; with the old
// value still in place, turning music on would return without starting anything.
void Voice::SetMusic(bool able, bool DoMusic) {
    eng::SettingsStore::Current()->SetInt(music, able ? 1 : 0);
    if (!DoMusic) return;
    if (able) PlayBgMusic();
    else PauseBackMusic();
}

// ---- music -------------------------------------------------------------------------

void Voice::PlayBgMusic() {
    if (!GetMusic()) return;
    // Pausing leaves the started flag set, so the next call takes the resume branch and the track
    // carries on instead of being picked anew.
    if (!IsPlayingBackMusic.Get()) {
        PlayBackground(BgMusicName.Get());
        IsPlayingBackMusic.Get() = true;
    } else if (IsPauseBackMusic.Get()) {
        SoundEntity::ResumeBackgroundMusic();
        IsPauseBackMusic.Get() = false;
    }
}

void Voice::PauseBackMusic() {
    IsPauseBackMusic.Get() = true;
    SoundEntity::PauseBackgroundMusic();
}

void Voice::PlayBackground(const std::string& key) {
    if (!GetMusic()) return;
    const SoundConfig* row = SoundConfig::Tem(key);
    if (!row) {
        eng::Log::Warning("not found SoundEffect key:" + key);
        return;
    }
    // Music takes only the clip names from the row; its Volume, Delay and IsLoop are not read
    // here.
    SoundEntity::PlayBackgroundMusic(PickName(row->Name), 1.0f);
}

void Voice::PlayNewBgMusic(const std::string& musicName) {
    if (!GetVoice()) return;
    BgMusicName.Get() = musicName;
    IsPlayingBackMusic.Get() = true;
    IsPauseBackMusic.Get() = false;
    PlayBackground(musicName);
}

// ---- effects -----------------------------------------------------------------------

int Voice::PlaySoundEffect(const std::string& soundKey) {
    if (!GetVoice()) return -1;
    const SoundConfig* row = SoundConfig::Tem(soundKey);
    if (!row) {
        eng::Log::Warning("not found SoundEffect key:" + soundKey);
        return -1;
    }
    // Handing over the row spares the full form a second table lookup.
    return PlaySoundEffect(soundKey, row->Delay, row->IsLoop, row->Volume, false, row);
}

void Voice::PlaySoundEffectOneShot(const std::string& soundKey) {
    if (!GetVoice()) return;
    const SoundConfig* row = SoundConfig::Tem(soundKey);
    if (!row) {
        eng::Log::Warning("not found SoundEffect key:" + soundKey);
        return;
    }
    PlaySoundEffect(soundKey, row->Delay, row->IsLoop, row->Volume, true, row);
}

int Voice::PlaySoundEffect(const std::string& soundKey, float delay, bool isLoop, float volume, bool bOneShot,
                           const SoundConfig* st) {
    if (!GetVoice()) return -1;
    if (!st) {
        st = SoundConfig::Tem(soundKey);
        if (!st) {
            eng::Log::Warning("not found SoundEffect key:" + soundKey);
            return -1;
        }
    }
    std::string name = PickName(st->Name);
    if (name.empty()) {
        eng::Log::Warning("没有指定的音效资源-播放失败:" + soundKey);
        return -1;
    }
    // The blocking list is checked before the stopping list, so a refused sound has not silenced
    // others. With "a,b", either key still playing is enough to refuse.
    if (!st->MutexSoundID.empty()) {
        for (const std::string& key : eng::SplitText(st->MutexSoundID, ',')) {
            if (IsPlaySoundEffect(key)) {
                eng::Log::Info("播放声音失败[被互斥掉了!]: " + soundKey);
                return -1;
            }
        }
    }
    if (!st->MutexAndStopSoundID.empty()) {
        for (const std::string& key : eng::SplitText(st->MutexAndStopSoundID, ',')) StopSoundEffect(key);
    }
    // With no localization folder set, a clip "hit" is tried as "hit" and then as "Audio/hit".
    std::string firstPath = s_localization_audio_path.Get().value_or("") + name;
    eng::AudioClip* clip = eng::AudioClip::Load(firstPath);
    if (!clip) {
        std::string secondPath = s_default_audio_path + name;
        clip = eng::AudioClip::Load(secondPath);
        if (!clip) {
            eng::Log::Warning(eng::Format("未找到  Audio Clip :{0} 和 {1}", firstPath, secondPath));
            return -1;
        }
    }
    // A one-shot leaves no id in s_soundIds, so it cannot be stopped by key and does not count as
    // playing in another row's mutex list.
    if (bOneShot) {
        SoundEntity::PlayEffectOneShot(clip, volume);
        return -1;
    }
    int id = SoundEntity::PlayEffect(clip, isLoop, volume, delay);
    // Returning before the map is written keeps the id of an earlier play of this key.
    if (id == -1) return -1;
    // Starting a key again while its first sound still runs overwrites the first id; from then on
    // the key reaches only the newer sound, and the older one needs the id its caller received.
    s_soundIds.Get()[soundKey] = id;
    return id;
}

void Voice::StopSoundEffect(const std::string& soundKey) {
    if (auto it = s_soundIds.Get().find(soundKey); it != s_soundIds.Get().end()) StopSoundEffect(it->second);
}

bool Voice::IsPlaySoundEffect(const std::string& soundKey) {
    auto it = s_soundIds.Get().find(soundKey);
    // Finding an entry is not enough, since entries stay after their sound has ended; the player
    // has to confirm the id.
    return it != s_soundIds.Get().end() && IsPlaySoundEffect(it->second);
}

void Voice::PauseEffect(const std::string& soundKey) {
    if (auto it = s_soundIds.Get().find(soundKey); it != s_soundIds.Get().end()) PauseEffect(it->second);
}

void Voice::ResumeEffect(const std::string& soundKey) {
    if (auto it = s_soundIds.Get().find(soundKey); it != s_soundIds.Get().end()) ResumeEffect(it->second);
}

void Voice::StopSoundEffect(int soundId) { SoundEntity::StopEffect(soundId); }
bool Voice::IsPlaySoundEffect(int soundId) { return SoundEntity::IsPlaying(soundId); }
void Voice::PauseEffect(int soundId) { SoundEntity::PauseEffect(soundId); }
void Voice::ResumeEffect(int soundId) { SoundEntity::ResumeEffect(soundId); }

// ---- vibration -----------------------------------------------------------------

void Voice::PlayVibration(int strength) {
    if (!GetVration()) return;
    eng::NativeBridge::Current().StartShock(50, 1);
}

// Resets bookkeeping only: no call goes to SoundEntity, so a running effect plays on but is no
// longer reachable by key. The stored switches keep their values. The music key must match the
// initial value of BgMusicName.
void Voice::ResetClassState() {
    BgMusicName.Get() = "BGM:bg";
    IsPlayingBackMusic.Get() = false;
    IsPauseBackMusic.Get() = false;
    s_soundIds.Get().clear();
    s_localization_audio_path.Get().reset();
}

}  // namespace game
