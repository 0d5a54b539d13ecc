#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world_slot.h"

namespace eng {
namespace {

// Each World's own, starting from the one preferred before it was made.
WorldSlot<AudioOutput> gPreferred{NewWorlds::CopyOutside};

std::unique_ptr<AudioBackend> MakePreferred() {
    // The device opens once the first frame is on screen (MakeLateDeviceBackend).
    if (gPreferred.Get() == AudioOutput::Device) return MakeLateDeviceBackend();
    return MakeSilentBackend();
}

}  // namespace

void AudioSystem::SetPreferredOutput(AudioOutput output) { gPreferred.Get() = output; }
AudioOutput AudioSystem::PreferredOutput() { return gPreferred.Get(); }

AudioSystem& AudioSystem::Get() { return *World::Current()->GetOrCreateSystem<AudioSystem>(); }

AudioSystem::AudioSystem() : backend_(MakePreferred()) {}
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : MakeSilentBackend()) {}
AudioSystem::~AudioSystem() = default;

void AudioSystem::SetListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // std::clamp lets NaN through because both of its comparisons are false; this test turns it
    // into silence.
    if (!(listenerVolume_ == listenerVolume_)) listenerVolume_ = 0;  // NaN
    for (auto& ref : tracked_) {
        if (AudioSource* s = ref.Get()) s->RefreshGain();
    }
}

void AudioSystem::Track(AudioSource* source) {
    for (auto& ref : tracked_) {
        // A second entry would tick the source twice in one frame.
        if (ref.Get() == source) return;
    }
    tracked_.emplace_back(source);
}

void AudioSystem::PreFrame() {
    backend_->Update();
    double now = AudioClockNow();
    // Ticks may start or stop other sources' voices, never add to the list.
    scratch_.clear();
    for (auto& ref : tracked_) {
        AudioSource* s = ref.Get();
        if (s && s->Tick(now)) scratch_.push_back(ref);
    }
    // The swap drops destroyed and finished sources together, and both vectors keep their storage
    // for the next frame.
    tracked_.swap(scratch_);
}

float AudioListener::Volume() { return AudioSystem::Get().ListenerVolume(); }
void AudioListener::SetVolume(float volume) { AudioSystem::Get().SetListenerVolume(volume); }

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::AudioListener)
