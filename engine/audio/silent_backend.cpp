// The silent back end: no device, every voice simulated on the audio clock.

#include <array>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"

namespace eng {

// Without a current world the clock reads 0, so simulated playback gets no further.
double AudioClockNow() {
    World* w = World::Current();
    return w ? w->GetClock().realtime : 0.0;
}

namespace {

// Nothing runs in the background: whether a voice is over is worked out from its start time,
// pauses and the clock whenever someone asks. An id pairs a slot with the generation it had at the
// start.
class SilentBackend final : public AudioBackend {
public:
    explicit SilentBackend(double (*now)()) : now_(now) {}

    const char* Name() const override { return "silent"; }
    bool IsSilent() const override { return true; }

    VoiceId Start(const AudioClip& clip, bool loop, float gain, double startTime) override {
        for (uint32_t i = 0; i < voices_.size(); ++i) {
            Voice& v = voices_[i];
            // Finished voices are reclaimed here too, so a start need not wait for the next
            // Update.
            if (v.live && Finished(v)) v.live = false;
            if (v.live) continue;
            // The raised generation makes ids from the slot's earlier voice stop matching in Find.
            v = Voice{true, loop, v.generation + 1, clip.Length(), startTime, -1.0, 0.0, gain};
            return VoiceId{i, v.generation};
        }
        // All slots hold live voices; the caller gets an empty id.
        return {};
    }
    void Stop(VoiceId id) override {
        if (Voice* v = Find(id)) v->live = false;
    }
    void Pause(VoiceId id) override {
        // A repeated Pause must keep the first pausedAt, or the time already held would count as
        // played.
        if (Voice* v = Find(id); v && v->pausedAt < 0) v->pausedAt = now_();
    }
    void Resume(VoiceId id) override {
        if (Voice* v = Find(id); v && v->pausedAt >= 0) {
            v->pausedTotal += now_() - v->pausedAt;
            v->pausedAt = -1;
        }
    }
    void SetGain(VoiceId id, float gain) override {
        if (Voice* v = Find(id)) v->gain = gain;
    }
    bool IsActive(VoiceId id) const override { return Find(id) != nullptr; }
    bool IsPaused(VoiceId id) const override {
        const Voice* v = Find(id);
        return v && v->pausedAt >= 0;
    }
    float Gain(VoiceId id) const override {
        const Voice* v = Find(id);
        return v ? v->gain : 0.0f;
    }
    int ActiveVoiceCount() const override {
        int n = 0;
        // Voices that ended since the last Update still have live set, hence the second test.
        for (const Voice& v : voices_) n += (v.live && !Finished(v)) ? 1 : 0;
        return n;
    }
    void Update() override {
        for (Voice& v : voices_) {
            if (v.live && Finished(v)) v.live = false;
        }
    }

private:
    struct Voice {
        bool live = false;
        bool loop = false;
        uint32_t generation = 0;
        float length = 0;
        double startTime = 0;
        double pausedAt = -1;  // < 0 while not paused
        double pausedTotal = 0;
        float gain = 1;
    };

    // Played time runs only while unpaused; a looping voice never ends by itself.
    bool Finished(const Voice& v) const {
        if (v.loop) return false;
        double until = v.pausedAt >= 0 ? v.pausedAt : now_();
        // A 2 s clip started at 10 and paused from 11 to 14 has pausedTotal 3, so it ends at 15:
        // 15 - 10 - 3 = 2. A clip of length 0 is over at its start time.
        return until - v.startTime - v.pausedTotal >= v.length;
    }
    const Voice* Find(VoiceId id) const {
        if (!id || id.slot >= voices_.size()) return nullptr;
        const Voice& v = voices_[id.slot];
        return (v.live && v.generation == id.generation && !Finished(v)) ? &v : nullptr;
    }
    // Casting const away is sound because this overload is only reached on a non-const back end.
    Voice* Find(VoiceId id) { return const_cast<Voice*>(static_cast<const SilentBackend*>(this)->Find(id)); }

    double (*now_)();
    std::array<Voice, kMaxVoices> voices_{};
};

}  // namespace

// A null `now` selects the world's audio clock; another function lets the caller drive time.
std::unique_ptr<AudioBackend> MakeSilentBackend(double (*now)()) {
    return std::make_unique<SilentBackend>(now ? now : &AudioClockNow);
}

}  // namespace eng
