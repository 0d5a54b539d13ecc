#pragma once
// The audio back end: plays clips on voices. AudioSource and AudioSystem are its
// only users; the game never sees it.
//
// Two implementations: the SDL_mixer back end (a real device, 32 channels) and the
// silent back end (no device: headless runs, tests, or a machine whose device does
// not open), which simulates every voice on the audio clock from the clip lengths,
// so the playing state the game sees is the same with either. The late-device back
// end joins them for the windowed game: silent until the first frame is on screen,
// then it opens the device on the side and hands its voices over.
//
// A VoiceId names one start of one clip. Once that voice has finished or been
// stopped the id is dead forever, even if its channel plays something else.
// Main thread only; the mixer's audio thread never calls into this interface.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/result.h"

namespace eng {

class AudioClip;
struct LifeToken;

/// A clip decoded ahead of the device into its format (DecodeForDevice).
struct DecodedClip {
    uint64_t clipId = 0;             ///< AudioClip::InstanceId
    std::weak_ptr<LifeToken> owner;  ///< the clip's life token: the samples go with the clip
    std::vector<uint8_t> samples;
};

struct VoiceId {
    uint32_t slot = 0;
    uint32_t generation = 0;  ///< 0 never names a voice
    explicit operator bool() const { return generation != 0; }
    bool operator==(const VoiceId&) const = default;
};

class AudioBackend {
public:
    /// Voices that can sound at once (the mixer's channel count).
    static constexpr int kMaxVoices = 32;

    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    /// True when nothing reaches a speaker.
    virtual bool IsSilent() const = 0;

    /// Starts `clip` at `gain` (0..1, listener volume and mute already applied).
    /// `startTime` is the audio-clock time the start was due (a delayed start
    /// handled late by a frame still ends on time in the simulation). Returns a
    /// dead id when no voice is free or the clip cannot be played.
    virtual VoiceId Start(const AudioClip& clip, bool loop, float gain, double startTime) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    /// Started and not yet finished or stopped; a paused voice is active.
    virtual bool IsActive(VoiceId voice) const = 0;
    virtual bool IsPaused(VoiceId voice) const = 0;
    /// The gain the voice plays at (tests); 0 for a dead voice.
    virtual float Gain(VoiceId voice) const = 0;
    virtual int ActiveVoiceCount() const = 0;

    /// Once per frame on the main thread: collects finished voices.
    virtual void Update() = 0;
};

/// The audio clock in seconds: the World's real-time clock, which headless runs
/// advance by their fixed frame delta. Not slowed by the time scale, as sound is not.
double AudioClockNow();

/// The silent back end; `now` is read whenever the simulation needs the time.
std::unique_ptr<AudioBackend> MakeSilentBackend(double (*now)() = &AudioClockNow);
/// The SDL_mixer back end on the default output device, or null (with the reason
/// in `error`) when no device opens. Only one can be open in a process. The clips
/// in `decoded` are taken as they are, without decoding them again.
std::unique_ptr<AudioBackend> MakeMixerBackend(std::string* error, std::vector<DecodedClip> decoded = {});
/// Decodes a WAV file into the mixer back end's device format. Pure: may run on
/// any thread, before any device is open. The samples, or a reason for other files.
Result<std::vector<uint8_t>> DecodeForDevice(const Bytes& file);
/// The windowed game's back end: silent until NotifyFirstFramePresented (or a
/// few frames, whichever comes first), then loads the mixer library and decodes
/// the clips that are sounding on a worker thread, opens the device and moves
/// the sounding voices onto it. When no device opens it stays silent, with one
/// warning. Only one can exist in a process at a time.
std::unique_ptr<AudioBackend> MakeLateDeviceBackend();
/// Tells a late-device back end that a picture is on screen and the device may open.
void NotifyFirstFramePresented();

}  // namespace eng
