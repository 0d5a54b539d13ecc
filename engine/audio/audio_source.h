#pragma once
// AudioSource: plays clips on its scene object.
//
//   Play(delay)        starts the clip from the beginning, now or after `delay`
//                      seconds of the audio clock (real time, not slowed by the
//                      time scale); a play already under way is replaced
//   Pause / UnPause    hold and continue everything the source plays, including a
//                      start still waiting for its delay
//   Stop               ends the clip, its one-shots and a waiting start
//   PlayOneShot(c, s)  plays `c` once at volume * s, overlapping whatever else the
//                      source plays (a later Play leaves it alone; Stop ends it)
//   IsPlaying()        true from Play until the clip ends (a waiting delayed start
//                      counts), false while paused; one-shots do not count
//
// Volume (0..1) and mute apply at once to every voice of the source, one-shots
// included, and are multiplied by the listener volume. Changing the loop flag
// applies from the next Play. A source that is disabled, inactive or destroyed
// stops. With the silent back end the same states are simulated from the clip
// lengths. Main thread only.

#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {

class AudioSource : public Behaviour {
    ENG_TYPE(AudioSource)
public:
    AudioSource() { wantsUpdates = false; }

    AudioClip* Clip() const { return clip_.Get(); }
    /// A different clip stops the clip that is playing (one-shots go on).
    void SetClip(AudioClip* clip);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    /// Play() when the source becomes enabled and active.
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    void Play(float delaySeconds = 0);
    void PlayDelayed(float delaySeconds) { Play(delaySeconds); }
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(AudioClip* clip, float volumeScale = 1);

    bool IsPlaying() const;
    /// Something of the source is held by Pause.
    bool IsPaused() const;
    /// A delayed start is waiting (paused or not).
    bool IsScheduled() const { return pending_; }
    /// One-shots still sounding (or held by Pause).
    int OneShotCount() const;
    /// The voice of the clip (tests reach the back end with it); dead when none.
    VoiceId MainVoice() const { return main_; }

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Internal, for AudioSystem: per-frame step; false when nothing is left to follow.
    bool Tick(double now);
    void RefreshGain();

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    AudioBackend* BackendIfAny() const;
    float GainFor(float scale) const;
    void StartMain(double startTime);
    void StopMain();

    Ref<AudioClip> clip_;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;
    float volume_ = 1;

    VoiceId main_;
    bool pending_ = false;
    double pendingStartAt_ = 0;  // audio clock; while paused: the delay still to wait
    bool paused_ = false;
    float appliedGain_ = -1;
    std::vector<OneShot> oneShots_;
};

}  // namespace eng
