#pragma once
// AudioSystem: the World's audio facility. Owns the back end, the listener
// volume, and the sources that have something playing or scheduled (it starts
// delayed plays when they fall due and collects finished voices once a frame).
//
// Output: the silent back end unless the program asked for the device with
// SetPreferredOutput(AudioOutput::Device) before the system was created (the
// windowed game does; headless runs and tests do not). A device that does not
// open gives the silent back end and one warning. The device opens after the
// first frame is on screen (MakeLateDeviceBackend), so it costs the start
// nothing; until then voices are simulated. Main thread only.

#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace eng {

class AudioSource;

enum class AudioOutput { Silent, Device };

class AudioSystem : public WorldSystem {
public:
    /// Which back end systems created from now on use. Default: Silent.
    static void SetPreferredOutput(AudioOutput output);
    static AudioOutput PreferredOutput();

    /// The current world's system, created on first use.
    static AudioSystem& Get();

    /// Uses the preferred output.
    AudioSystem();
    /// Uses `backend` (tests); null means silent.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    AudioBackend& Backend() { return *backend_; }
    const AudioBackend& Backend() const { return *backend_; }

    /// The global volume every voice is multiplied by, 0..1 (values are clamped).
    float ListenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);

    /// Starts due delayed plays, drops finished voices.
    void PreFrame() override;

    // Internal, for AudioSource.
    void Track(AudioSource* source);
    size_t TrackedCount() const { return tracked_.size(); }

private:
    std::unique_ptr<AudioBackend> backend_;
    float listenerVolume_ = 1;
    std::vector<Ref<AudioSource>> tracked_;
    std::vector<Ref<AudioSource>> scratch_;
};

}  // namespace eng
