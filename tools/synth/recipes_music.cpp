// The background music: an eight-bar loop in C major at 120 beats per minute
// (16 s), with bass, plucked arpeggios, a soft pad, light drums and a bell melody.
// Notes are written into a wrapping buffer, so tails that run past the end sound
// at the start and the loop joins without a seam.

#include <algorithm>

#include "tools/synth/recipes.h"

namespace synth {
namespace {

constexpr double kBeat = 0.5;  // seconds (120 BPM)
constexpr int kBars = 8;
constexpr double kBar = 4 * kBeat;

struct Chord {
    int root;  // MIDI note of the root in the bass octave
    bool minor;
};
// I V vi IV, twice.
constexpr Chord kChords[kBars] = {{48, false}, {43, false}, {45, true}, {41, false},
                                  {48, false}, {43, false}, {45, true}, {41, false}};

struct Note {
    double beat;  // within the bar
    int midi;
    double beats;
};
// The melody, bar by bar, on the C major pentatonic (with the chord's own tones).
const std::vector<Note> kMelody[kBars] = {
    {{0, 76, 1}, {1, 79, 1}, {2, 81, 0.5}, {2.5, 79, 1.5}},
    {{0, 74, 1}, {1, 79, 1}, {2, 74, 1}, {3, 71, 1}},
    {{0, 72, 1}, {1, 76, 1}, {2, 81, 1.5}, {3.5, 79, 0.5}},
    {{0, 77, 1.5}, {1.5, 76, 0.5}, {2, 74, 1}, {3, 72, 1}},
    {{0, 76, 0.5}, {0.5, 79, 0.5}, {1, 84, 1}, {2, 81, 1}, {3, 79, 1}},
    {{0, 79, 1}, {1, 74, 1}, {2, 79, 0.5}, {2.5, 81, 0.5}, {3, 83, 1}},
    {{0, 84, 1.5}, {1.5, 81, 0.5}, {2, 79, 1}, {3, 76, 1}},
    {{0, 77, 1}, {1, 76, 1}, {2, 74, 2}},
};

int Third(const Chord& c) { return c.minor ? 3 : 4; }

void Bass(Buffer& b, double at, int midi) {
    double hz = NoteHz(midi);
    const double hold = 0.45;
    AddVoice(b, at, hold, [=](double t) {
        double s = std::sin(kTwoPi * hz * t) + 0.25 * std::sin(kTwoPi * 2 * hz * t);
        return 0.32 * s * AttackDecay(t, 0.008, 0.25) * std::min(1.0, (hold - t) / 0.02);
    });
}

void Pluck(Buffer& b, double at, int midi) {
    double hz = NoteHz(midi);
    const double nyquist = b.Rate() * 0.45;
    AddVoice(b, at, 0.6, [=](double t) {
        double s = 0;
        for (int k = 1; k <= 5 && hz * k < nyquist; ++k) {
            s += std::sin(kTwoPi * hz * k * t) / std::pow(k, 1.2) * Decay(t, 0.35 / (1 + 0.6 * k));
        }
        return 0.12 * s * std::min(1.0, t / 0.002);
    });
}

// Two slightly detuned band-limited saws per tone, softened by a low-pass.
void Pad(Buffer& b, double at, double seconds, int midi) {
    const double nyquist = b.Rate() * 0.45;
    for (double detune : {-0.0023, 0.0023}) {
        double hz = NoteHz(midi) * (1 + detune);
        Biquad lp;
        lp.LowPass(b.Rate(), 900, 0.7);
        const double release = 0.4;
        AddVoice(b, at, seconds + release, [&](double t) {
            double s = 0;
            for (int k = 1; k <= 8 && hz * k < nyquist; ++k) s += std::sin(kTwoPi * hz * k * t) / k;
            double env = std::min(1.0, t / 0.3) * (t > seconds ? std::max(0.0, 1 - (t - seconds) / release) : 1.0);
            return 0.05 * lp.Process(static_cast<float>(s)) * env;
        });
    }
}

void Kick(Buffer& b, double at) {
    Phase p(b.Rate());
    AddVoice(b, at, 0.3,
             [&](double t) { return 0.55 * p.Sine(50 + 90 * Decay(t, 0.03)) * AttackDecay(t, 0.002, 0.12); });
}

void Snare(Buffer& b, Rng& rng, double at) {
    Biquad bp;
    bp.BandPass(b.Rate(), 1800, 0.8);
    AddVoice(b, at, 0.3, [&](double t) {
        return 0.35 * bp.Process(rng.Noise()) * Decay(t, 0.09) + 0.12 * std::sin(kTwoPi * 190 * t) * Decay(t, 0.05);
    });
}

void Hat(Buffer& b, Rng& rng, double at, double gain) {
    Biquad hp;
    hp.HighPass(b.Rate(), 7000, 0.7);
    AddVoice(b, at, 0.1, [&](double t) { return gain * hp.Process(rng.Noise()) * Decay(t, 0.02); });
}

void Melody(Buffer& b, double at, int midi, double seconds) {
    double hz = NoteHz(midi);
    Phase p(b.Rate()), vib(b.Rate());
    const double release = 0.08;
    AddVoice(b, at, seconds + release, [&](double t) {
        double wobble = t > 0.15 ? 0.004 * vib.Sine(5.5) : 0.0;
        double s = p.Sine(hz * (1 + wobble));
        s += 0.3 * std::sin(kTwoPi * 2 * hz * t) * Decay(t, 0.2);
        double env = AttackDecay(t, 0.015, 0.5) * (t > seconds ? std::max(0.0, 1 - (t - seconds) / release) : 1.0);
        return 0.2 * s * env;
    });
}

}  // namespace

Buffer MakeBackgroundMusic(int rate) {
    Buffer b(rate, kBars * kBar, /*wrap=*/true);
    Rng rng = Rng::ForName("bg");
    static constexpr int kArp[8] = {0, 1, 2, 3, 2, 1, 2, 1};  // chord tone index; 3 is the octave
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = kChords[bar];
        double start = bar * kBar;
        const int tones[4] = {0, Third(c), 7, 12};
        const int bassPattern[4] = {0, 0, 7, 0};
        for (int beat = 0; beat < 4; ++beat) Bass(b, start + beat * kBeat, c.root + bassPattern[beat]);
        for (int step = 0; step < 8; ++step) Pluck(b, start + step * kBeat / 2, c.root + 24 + tones[kArp[step]]);
        for (int k = 0; k < 3; ++k) Pad(b, start, kBar, c.root + 12 + tones[k]);
        Kick(b, start);
        Kick(b, start + 2 * kBeat);
        Snare(b, rng, start + kBeat);
        Snare(b, rng, start + 3 * kBeat);
        for (int step = 0; step < 8; ++step) Hat(b, rng, start + step * kBeat / 2, step % 2 ? 0.12 : 0.06);
        for (const Note& n : kMelody[bar]) Melody(b, start + n.beat * kBeat, n.midi, n.beats * kBeat);
    }
    b.Normalise(0.7f);
    return b;
}

}  // namespace synth
