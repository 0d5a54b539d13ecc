// The SDL_mixer back end: one channel per voice on the default output device.
//
// Channel bookkeeping lives on the main thread. The mixer calls the
// channel-finished callback on its audio thread with the mixer locked, so the
// callback only stores, per channel, which start has finished (an atomic); the
// main thread reads that in IsActive and Update. A channel is reused only after
// its previous voice is known to be over, so a late notification can never end
// the wrong voice.
//
// The device is opened in exactly the format clips are decoded to (44.1 kHz,
// 16-bit, stereo; SDL converts for the hardware), so a clip can be decoded
// before the device opens, off the main thread (DecodeForDevice).

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer_library.h"
#include "engine/core/log.h"

namespace eng {
namespace {

constexpr int kChannels = AudioBackend::kMaxVoices;
constexpr int kMixVolumeMax = MIX_MAX_VOLUME;
constexpr int kDeviceRate = 44100;
constexpr SDL_AudioFormat kDeviceFormat = AUDIO_S16SYS;
constexpr int kDeviceChannels = 2;

// Written by the main thread before a start; read by the audio thread.
std::array<std::atomic<uint32_t>, kChannels> gPlayingGeneration{};
// Written by the audio thread when a channel finishes; read by the main thread.
std::array<std::atomic<uint32_t>, kChannels> gFinishedGeneration{};
std::atomic<bool> gMixerOpen{false};

void SDLCALL OnChannelFinished(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    gFinishedGeneration[channel].store(gPlayingGeneration[channel].load(std::memory_order_acquire),
                                       std::memory_order_release);
}

int ToMixVolume(float gain) {
    if (!(gain > 0)) return 0;
    if (gain >= 1) return kMixVolumeMax;
    return static_cast<int>(gain * kMixVolumeMax + 0.5f);
}

class MixerBackend final : public AudioBackend {
public:
    ~MixerBackend() override {
        mix_.ChannelFinished(nullptr);
        mix_.HaltChannel(-1);
        for (auto& [id, entry] : chunks_) {
            if (entry.chunk) mix_.FreeChunk(entry.chunk);
        }
        chunks_.clear();
        mix_.CloseAudio();
        mix_.Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gMixerOpen.store(false);
    }

    static std::unique_ptr<AudioBackend> Open(std::string* error, std::vector<DecodedClip> decoded) {
        auto fail = [error](std::string why) -> std::unique_ptr<AudioBackend> {
            if (error) *error = std::move(why);
            return nullptr;
        };
        std::string why;
        const MixerLibrary* mix = LoadMixerLibrary(&why);
        if (!mix) return fail("SDL_mixer: " + why);
        if (gMixerOpen.exchange(true)) return fail("the audio device is already in use by another world");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
            gMixerOpen.store(false);
            return fail(std::string("SDL audio: ") + SDL_GetError());
        }
        mix->Init(MIX_INIT_OGG);  // Ogg clips; WAV needs no decoder library
        // No format changes allowed: SDL converts for the hardware, and clips decoded
        // ahead of the device (DecodeForDevice) are already in this format.
        if (mix->OpenAudioDevice(kDeviceRate, kDeviceFormat, kDeviceChannels, 1024, nullptr, 0) < 0) {
            why = std::string("SDL_mixer: ") + SDL_GetError();
            mix->Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            gMixerOpen.store(false);
            return fail(why);
        }
        // The default is 8 channels; with all busy Mix_PlayChannel(-1) fails.
        mix->AllocateChannels(kChannels);
        // Mix_Pause records the pause as the SDL tick count, and a count of 0 reads
        // as "not paused": a pause in SDL's first millisecond would be lost.
        while (SDL_GetTicks() == 0) SDL_Delay(1);
        for (int i = 0; i < kChannels; ++i) {
            gPlayingGeneration[i].store(0);
            gFinishedGeneration[i].store(0);
        }
        mix->ChannelFinished(&OnChannelFinished);
        auto backend = std::unique_ptr<MixerBackend>(new MixerBackend(*mix));
        for (DecodedClip& clip : decoded) backend->Adopt(std::move(clip));
        return backend;
    }

    const char* Name() const override { return "SDL_mixer"; }
    bool IsSilent() const override { return false; }

    VoiceId Start(const AudioClip& clip, bool loop, float gain, double) override {
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return {};
        for (int c = 0; c < kChannels; ++c) {
            Channel& ch = channels_[c];
            if (ch.busy && Over(c)) ch.busy = false;
            if (ch.busy) continue;
            ch.busy = true;
            ch.paused = false;
            ch.gain = gain;
            ch.generation = ++generationCounter_;
            if (ch.generation == 0) ch.generation = ++generationCounter_;
            gPlayingGeneration[c].store(ch.generation, std::memory_order_release);
            mix_.Volume(c, ToMixVolume(gain));
            if (mix_.PlayChannelTimed(c, chunk, loop ? -1 : 0, -1) < 0) {
                ch.busy = false;
                Log::Warning("audio: cannot play " + clip.Name() + ": " + SDL_GetError());
                return {};
            }
            return VoiceId{static_cast<uint32_t>(c), ch.generation};
        }
        if (!warnedFull_) {
            warnedFull_ = true;
            Log::Warning("audio: all " + std::to_string(kChannels) + " channels are busy; " + clip.Name() +
                         " is dropped");
        }
        return {};
    }

    void Stop(VoiceId id) override {
        if (!Live(id)) return;
        channels_[id.slot].busy = false;
        mix_.HaltChannel(static_cast<int>(id.slot));
    }
    void Pause(VoiceId id) override {
        if (!Live(id) || channels_[id.slot].paused) return;
        channels_[id.slot].paused = true;
        mix_.Pause(static_cast<int>(id.slot));
    }
    void Resume(VoiceId id) override {
        if (!Live(id) || !channels_[id.slot].paused) return;
        channels_[id.slot].paused = false;
        mix_.Resume(static_cast<int>(id.slot));
    }
    void SetGain(VoiceId id, float gain) override {
        if (!Live(id)) return;
        channels_[id.slot].gain = gain;
        mix_.Volume(static_cast<int>(id.slot), ToMixVolume(gain));
    }
    bool IsActive(VoiceId id) const override { return Live(id); }
    bool IsPaused(VoiceId id) const override { return Live(id) && channels_[id.slot].paused; }
    float Gain(VoiceId id) const override { return Live(id) ? channels_[id.slot].gain : 0.0f; }
    int ActiveVoiceCount() const override {
        int n = 0;
        for (int c = 0; c < kChannels; ++c) n += (channels_[c].busy && !Over(c)) ? 1 : 0;
        return n;
    }

    void Update() override {
        for (int c = 0; c < kChannels; ++c) {
            if (channels_[c].busy && Over(c)) channels_[c].busy = false;
        }
        // Free the decoded audio of clips whose asset is gone (a finished World's cache).
        if (++updates_ % 120 == 0) {
            for (auto it = chunks_.begin(); it != chunks_.end();) {
                if (it->second.owner.expired() || !it->second.owner.lock()->object) {
                    if (it->second.chunk) mix_.FreeChunk(it->second.chunk);  // also halts its channels
                    it = chunks_.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }

private:
    struct Channel {
        bool busy = false;
        bool paused = false;
        uint32_t generation = 0;
        float gain = 1;
    };
    struct ChunkEntry {
        std::weak_ptr<LifeToken> owner;
        Mix_Chunk* chunk = nullptr;    // null: the clip failed to decode (reported once)
        std::vector<uint8_t> samples;  // the chunk's memory when it was decoded ahead
    };

    explicit MixerBackend(const MixerLibrary& mix) : mix_(mix) {}

    void Adopt(DecodedClip clip) {
        if (clip.samples.empty() || chunks_.count(clip.clipId)) return;
        ChunkEntry entry{std::move(clip.owner), nullptr, std::move(clip.samples)};
        entry.chunk = mix_.QuickLoad_RAW(entry.samples.data(), static_cast<Uint32>(entry.samples.size()));
        if (entry.chunk) chunks_.emplace(clip.clipId, std::move(entry));
    }

    bool Over(int c) const { return gFinishedGeneration[c].load(std::memory_order_acquire) == channels_[c].generation; }
    bool Live(VoiceId id) const {
        if (!id || id.slot >= static_cast<uint32_t>(kChannels)) return false;
        const Channel& ch = channels_[id.slot];
        return ch.busy && ch.generation == id.generation && !Over(static_cast<int>(id.slot));
    }

    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        auto it = chunks_.find(clip.InstanceId());
        if (it != chunks_.end()) return it->second.chunk;
        const Bytes& data = clip.Data();
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
        Mix_Chunk* chunk = rw ? mix_.LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) Log::Error("audio: cannot decode " + clip.Name() + ": " + SDL_GetError());
        chunks_[clip.InstanceId()] = ChunkEntry{clip.Token(), chunk, {}};
        return chunk;
    }

    const MixerLibrary& mix_;
    std::array<Channel, kChannels> channels_{};
    std::unordered_map<uint64_t, ChunkEntry> chunks_;
    uint32_t generationCounter_ = 0;
    uint64_t updates_ = 0;
    bool warnedFull_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeMixerBackend(std::string* error, std::vector<DecodedClip> decoded) {
    return MixerBackend::Open(error, std::move(decoded));
}

Result<std::vector<uint8_t>> DecodeForDevice(const Bytes& file) {
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) {
        return Fail(std::string("not a WAV file SDL reads: ") + SDL_GetError());
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, kDeviceFormat, kDeviceChannels,
                          kDeviceRate) < 0) {
        SDL_FreeWAV(buffer);
        return Fail(std::string("cannot convert: ") + SDL_GetError());
    }
    std::vector<uint8_t> samples(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::copy(buffer, buffer + length, samples.begin());
    SDL_FreeWAV(buffer);
    cvt.buf = samples.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        return Fail(std::string("cannot convert: ") + SDL_GetError());
    }
    samples.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : static_cast<int>(length)));
    // The conversion needs room for len_mult times the input (sixteen times and more for
    // mono 22.05 kHz to stereo 44.1 kHz); what it gives back is a fraction of that, and a
    // chunk lives as long as the game, so the spare room is handed back.
    samples.shrink_to_fit();
    return samples;
}

}  // namespace eng
