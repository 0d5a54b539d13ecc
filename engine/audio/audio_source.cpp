/*
 * Plays one main clip and any number of overlapping one-shots through the current world's audio
 * back end. Play and PlayOneShot start voices and register the source with AudioSystem::Track.
 * Tick then starts delayed plays, forgets finished voices and returns whether anything is left to
 * follow. The gain is worked out in GainFor and pushed to running voices by RefreshGain. One
 * paused_ flag covers the main voice, a pending start and the one-shots together.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace eng {

// Null without a world or an audio system, so stopping and querying do not require either.
AudioBackend* AudioSource::BackendIfAny() const {
    World* w = World::Current();
    AudioSystem* sys = w ? w->GetSystem<AudioSystem>() : nullptr;
    return sys ? &sys->Backend() : nullptr;
}

float AudioSource::GainFor(float scale) const {
    if (mute_) return 0;
    World* w = World::Current();
    AudioSystem* sys = w ? w->GetSystem<AudioSystem>() : nullptr;
    float listener = sys ? sys->ListenerVolume() : 1.0f;
    // Clamped before the listener volume is applied: volume 0.5 with scale 3 gives 1.5, cut to 1,
    // and a listener at 0.4 makes it 0.4.
    return std::clamp(volume_ * scale, 0.0f, 1.0f) * listener;
}

void AudioSource::SetClip(AudioClip* clip) {
    // Setting the same clip again must not interrupt it. A different clip stops the main voice but
    // leaves one-shots playing.
    if (clip == clip_.Get()) return;
    StopMain();
    clip_.Reset(clip);
}

void AudioSource::SetVolume(float volume) {
    // Only NaN differs from itself. It becomes 0, since clamp would let it through.
    volume_ = (volume == volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    RefreshGain();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    RefreshGain();
}

void AudioSource::RefreshGain() {
    AudioBackend* backend = BackendIfAny();
    if (!backend) return;
    float gain = GainFor(1);
    if (gain != appliedGain_ && main_) backend->SetGain(main_, gain);
    appliedGain_ = gain;
    for (const OneShot& o : oneShots_) backend->SetGain(o.voice, GainFor(o.scale));
}

void AudioSource::Play(float delaySeconds) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("audio: cannot play the disabled audio source on " + Name());
        return;
    }
    // A new play is never born paused; held one-shots go on with it.
    if (paused_) UnPause();
    // Comes before the clip test, so Play without a clip still ends what was playing.
    StopMain();
    if (!clip_) return;
    AudioSystem& sys = AudioSystem::Get();
    double now = AudioClockNow();
    if (delaySeconds > 0) {
        pending_ = true;
        pendingStartAt_ = now + delaySeconds;
    } else {
        StartMain(now);
    }
    sys.Track(this);
}

void AudioSource::StartMain(double startTime) {
    pending_ = false;
    AudioClip* clip = clip_.Get();
    if (!clip) return;
    appliedGain_ = GainFor(1);
    // The id is dead if no voice was free, and IsPlaying then reports false.
    main_ = AudioSystem::Get().Backend().Start(*clip, loop_, appliedGain_, startTime);
}

void AudioSource::StopMain() {
    if (main_) {
        if (AudioBackend* b = BackendIfAny()) b->Stop(main_);
        main_ = {};
    }
    pending_ = false;
    // Pause belongs to what was playing; one-shots still held keep it.
    if (oneShots_.empty()) paused_ = false;
}

void AudioSource::Stop() {
    StopMain();
    if (AudioBackend* b = BackendIfAny()) {
        for (const OneShot& o : oneShots_) b->Stop(o.voice);
    }
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_) return;
    AudioBackend* b = BackendIfAny();
    if (!b) return;
    bool anything = pending_ || b->IsActive(main_) || OneShotCount() > 0;
    if (!anything) return;
    paused_ = true;
    // While paused, pendingStartAt_ holds the remaining delay instead of a clock time. A start due
    // at 12 and paused at 10 stores 2; UnPause at 15 turns that into 17.
    if (pending_) pendingStartAt_ = std::max(0.0, pendingStartAt_ - AudioClockNow());
    b->Pause(main_);
    for (const OneShot& o : oneShots_) b->Pause(o.voice);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    AudioBackend* b = BackendIfAny();
    if (!b) return;
    if (pending_) pendingStartAt_ = AudioClockNow() + pendingStartAt_;
    b->Resume(main_);
    for (const OneShot& o : oneShots_) b->Resume(o.voice);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("audio: cannot play the disabled audio source on " + Name());
        return;
    }
    AudioSystem& sys = AudioSystem::Get();
    float scale = std::max(0.0f, volumeScale);
    VoiceId voice = sys.Backend().Start(*clip, false, GainFor(scale), AudioClockNow());
    if (!voice) return;
    // A one-shot started during a pause is held with the others until UnPause.
    if (paused_) sys.Backend().Pause(voice);
    // The scale is kept so that later volume or mute changes can recompute this voice's gain.
    oneShots_.push_back({voice, scale});
    sys.Track(this);
}

// Describes the main clip only: a delayed start counts as playing, one-shots do not.
bool AudioSource::IsPlaying() const {
    if (paused_) return false;
    if (pending_) return true;
    AudioBackend* b = BackendIfAny();
    return b && b->IsActive(main_);
}

bool AudioSource::IsPaused() const {
    if (!paused_) return false;
    AudioBackend* b = BackendIfAny();
    return pending_ || (b && b->IsActive(main_)) || OneShotCount() > 0;
}

int AudioSource::OneShotCount() const {
    AudioBackend* b = BackendIfAny();
    if (!b) return 0;
    int n = 0;
    // Asks the back end, because finished voices stay in the list until the next Tick.
    for (const OneShot& o : oneShots_) n += b->IsActive(o.voice) ? 1 : 0;
    return n;
}

bool AudioSource::Tick(double now) {
    AudioBackend* b = BackendIfAny();
    if (!b) return false;
    // Passes the due time rather than now, so a late frame does not shift the clip's end. The
    // paused_ test matters because the field is then a remaining delay, not a time to compare with
    // now.
    if (pending_ && !paused_ && now >= pendingStartAt_) StartMain(pendingStartAt_);
    std::erase_if(oneShots_, [b](const OneShot& o) { return !b->IsActive(o.voice); });
    if (main_ && !b->IsActive(main_)) main_ = {};
    // Fields changed through reflection (the editor, a prefab) reach the voices here.
    if (GainFor(1) != appliedGain_) RefreshGain();
    bool following = pending_ || main_ || !oneShots_.empty();
    // Once nothing is left, the pause is dropped so that it cannot hold a later one-shot.
    if (!following) paused_ = false;
    return following;
}

void AudioSource::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("clip", clip_);
    r.Field("loop", loop_);
    r.Field("mute", mute_);
    r.Field("volume", volume_);
    r.Field("playOnAwake", playOnAwake_);
}

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

// Stops rather than pauses, so enabling the source again does not resume the old voices.
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::AudioSource)
