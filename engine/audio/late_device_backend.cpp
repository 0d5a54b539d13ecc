// The late-device back end: the windowed game's sound without its cost at start.
//
// Until a picture is on screen every voice runs on the silent back end (the game
// sees the same playing states either way). Then a worker thread loads the mixer
// library and decodes the clips that are sounding (the music) into the device's
// format; when it is done the main thread opens the device and moves every
// looping voice, and every other voice with a good part still to play, onto it.
// Short effects near their end finish in the simulation. Voice ids given out
// before the move stay valid: they name slots of this back end, which point at
// whichever back end plays the voice.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <thread>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer_library.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/platform/target.h"

namespace eng {
namespace {

std::atomic<bool> gFirstFramePresented{false};

// Frames after which the device opens even if nobody reported a picture (a
// program without a camera).
constexpr int kFramesBeforeOpening = 10;
// A non-looping voice moves to the device only with this much still to play.
constexpr double kMinRemainingToMove = 0.25;

class LateDeviceBackend final : public AudioBackend {
public:
    LateDeviceBackend() : silent_(MakeSilentBackend()) {}
    ~LateDeviceBackend() override {
        if (worker_.joinable()) worker_.join();
    }

    const char* Name() const override { return device_ ? device_->Name() : "silent (device not open yet)"; }
    bool IsSilent() const override { return !device_; }

    VoiceId Start(const AudioClip& clip, bool loop, float gain, double startTime) override {
        AudioBackend& target = device_ ? *device_ : *silent_;
        const VoiceId inner = target.Start(clip, loop, gain, startTime);
        if (!inner) return {};
        for (uint32_t i = 0; i < slots_.size(); ++i) {
            Slot& s = slots_[i];
            if (s.inner && BackendOf(s).IsActive(s.inner)) continue;
            s.generation = s.generation + 1 ? s.generation + 1 : 1;
            s.inner = inner;
            s.onDevice = device_ != nullptr;
            s.clip.Reset(const_cast<AudioClip*>(&clip));
            s.loop = loop;
            s.startTime = startTime;
            return VoiceId{i, s.generation};
        }
        target.Stop(inner);  // cannot happen: there are more slots than voices of both back ends
        return {};
    }
    void Stop(VoiceId id) override {
        if (Slot* s = Find(id)) {
            BackendOf(*s).Stop(s->inner);
            s->inner = {};
        }
    }
    void Pause(VoiceId id) override {
        if (Slot* s = Find(id)) BackendOf(*s).Pause(s->inner);
    }
    void Resume(VoiceId id) override {
        if (Slot* s = Find(id)) BackendOf(*s).Resume(s->inner);
    }
    void SetGain(VoiceId id, float gain) override {
        if (Slot* s = Find(id)) BackendOf(*s).SetGain(s->inner, gain);
    }
    bool IsActive(VoiceId id) const override { return Find(id) != nullptr; }
    bool IsPaused(VoiceId id) const override {
        const Slot* s = Find(id);
        return s && BackendOf(*s).IsPaused(s->inner);
    }
    float Gain(VoiceId id) const override {
        const Slot* s = Find(id);
        return s ? BackendOf(*s).Gain(s->inner) : 0.0f;
    }
    int ActiveVoiceCount() const override {
        return silent_->ActiveVoiceCount() + (device_ ? device_->ActiveVoiceCount() : 0);
    }

    void Update() override {
        silent_->Update();
        if (device_) device_->Update();
        switch (stage_) {
            case Stage::Waiting:
                if (gFirstFramePresented.load() || ++framesWaited_ > kFramesBeforeOpening) BeginOpening();
                break;
            case Stage::Loading:
                if (workerDone_.load(std::memory_order_acquire)) FinishOpening();
                break;
            case Stage::Done: break;
        }
    }

private:
    struct Slot {
        uint32_t generation = 0;
        VoiceId inner;  // the voice in silent_ or device_
        bool onDevice = false;
        Ref<AudioClip> clip;
        bool loop = false;
        double startTime = 0;
    };
    struct Job {
        Bytes file;
        DecodedClip decoded;
    };
    enum class Stage { Waiting, Loading, Done };

    AudioBackend& BackendOf(const Slot& s) const { return s.onDevice ? *device_ : *silent_; }
    const Slot* Find(VoiceId id) const {
        if (!id || id.slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.slot];
        return (s.generation == id.generation && s.inner && BackendOf(s).IsActive(s.inner)) ? &s : nullptr;
    }
    Slot* Find(VoiceId id) { return const_cast<Slot*>(static_cast<const LateDeviceBackend*>(this)->Find(id)); }

    // The worker gets copies of the sounding WAV clips' bytes: it never touches a clip.
    void BeginOpening() {
        stage_ = Stage::Loading;
        for (const Slot& s : slots_) {
            AudioClip* clip = s.clip.Get();
            if (!clip || !s.inner || !silent_->IsActive(s.inner) || clip->Format() != AudioFormat::Wav) continue;
            const bool queued = std::any_of(jobs_.begin(), jobs_.end(),
                                            [&](const Job& j) { return j.decoded.clipId == clip->InstanceId(); });
            if (!queued) jobs_.push_back(Job{clip->Data(), DecodedClip{clip->InstanceId(), clip->Token(), {}}});
        }
        if constexpr (target::kThreads) {
            worker_ = std::thread([this] { Work(); });
        } else {
            Work();  // no threads of our own here; the library is linked in anyway
        }
    }
    void Work() {
        LoadMixerLibrary(nullptr);  // the error, if any, is reported by the device's opening
        for (Job& job : jobs_) {
            // A clip the device cannot take stays silent.
            job.decoded.samples = DecodeForDevice(job.file).ValueOr({});
            job.file = Bytes();
        }
        workerDone_.store(true, std::memory_order_release);
    }

    void FinishOpening() {
        if (worker_.joinable()) worker_.join();
        stage_ = Stage::Done;
        std::vector<DecodedClip> decoded;
        for (Job& job : jobs_) decoded.push_back(std::move(job.decoded));
        jobs_.clear();
        std::string error;
        device_ = MakeMixerBackend(&error, std::move(decoded));
        if (!device_) {
            Log::Warning("audio: no audio device (" + error + "); the game runs without sound");
            return;
        }
        const double now = AudioClockNow();
        int movedCount = 0;
        for (Slot& s : slots_) {
            AudioClip* clip = s.clip.Get();
            if (!clip || !s.inner || s.onDevice || !silent_->IsActive(s.inner)) continue;
            if (!s.loop && s.startTime + clip->Length() - now < kMinRemainingToMove) continue;
            const VoiceId moved = device_->Start(*clip, s.loop, silent_->Gain(s.inner), now);
            if (!moved) continue;
            if (silent_->IsPaused(s.inner)) device_->Pause(moved);
            silent_->Stop(s.inner);
            s.inner = moved;
            s.onDevice = true;
            ++movedCount;
        }
        char line[96];
        std::snprintf(line, sizeof line, "audio: the device is open at %.3f s; %d voice(s) moved onto it", now,
                      movedCount);
        Log::Info(line);
    }

    std::unique_ptr<AudioBackend> silent_;
    std::unique_ptr<AudioBackend> device_;
    // Both back ends' voices at once, while the simulated ones finish.
    std::array<Slot, 2 * kMaxVoices> slots_{};
    Stage stage_ = Stage::Waiting;
    int framesWaited_ = 0;
    std::vector<Job> jobs_;  // owned by the worker between BeginOpening and workerDone_
    std::thread worker_;
    std::atomic<bool> workerDone_{false};
};

}  // namespace

std::unique_ptr<AudioBackend> MakeLateDeviceBackend() { return std::make_unique<LateDeviceBackend>(); }

void NotifyFirstFramePresented() { gFirstFramePresented.store(true); }

}  // namespace eng
