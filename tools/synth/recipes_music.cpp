// The background music: a thirty-bar loop in C major at 120 beats per minute
// (60 s) in four sections: the tune (I V vi IV), a busier second section on
// vi IV I V with a higher melody, the tune again with new arpeggios, and a
// breakdown without drums that builds back into the start. Bass, plucked
// arpeggios, a soft pad, drums and a bell melody.
// Notes are written into a wrapping buffer, so tails that run past the end sound
// at the start and the loop joins without a seam.

#include <algorithm>

#include "tools/synth/recipes.h"

namespace synth {
namespace {

constexpr double kBeat = 0.5;  // seconds (120 BPM)
constexpr double kBar = 4 * kBeat;

struct Chord {
    int root;  // MIDI note of the root in the bass octave
    bool minor;
};
struct Note {
    double beat;  // within the bar
    int midi;
    double beats;
};
// The melody, bar by bar, on the C major pentatonic (with the chord's own tones).
const std::vector<Note> kMelody[8] = {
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

// The song, bar by bar: the chord, the melody and how busy the drums are.
enum class Drums { None, Light, Full, Busy, Build };
struct Bar {
    Chord chord;
    const std::vector<Note>* melody;
    Drums drums;
    int arp;  // arpeggio pattern (kArps)
};

constexpr Chord C{48, false}, G{43, false}, Am{45, true}, F{41, false}, Em{40, true};

// The second section's melody: higher, over vi IV I V.
const std::vector<Note> kMelodyB[8] = {
    {{0, 81, 1.5}, {1.5, 79, 0.5}, {2, 76, 1}, {3, 79, 1}},
    {{0, 81, 1}, {1, 84, 1}, {2, 81, 1}, {3, 77, 1}},
    {{0, 79, 1}, {1, 76, 0.5}, {1.5, 79, 0.5}, {2, 84, 2}},
    {{0, 83, 1}, {1, 81, 1}, {2, 79, 1}, {3, 74, 1}},
    {{0, 76, 0.5}, {0.5, 81, 0.5}, {1, 84, 1.5}, {2.5, 83, 0.5}, {3, 81, 1}},
    {{0, 77, 1}, {1, 81, 1}, {2, 84, 1}, {3, 86, 1}},
    {{0, 84, 1}, {1, 79, 1}, {2, 76, 1}, {3, 79, 1}},
    {{0, 83, 1}, {1, 86, 1}, {2, 83, 2}},
};
// The breakdown's melody: a few long bells.
const std::vector<Note> kMelodyC[6] = {
    {{0, 81, 2}, {2, 77, 2}},
    {{0, 79, 2}, {2, 74, 2}},
    {{0, 76, 2}, {2, 79, 2}},
    {{0, 81, 3}},
    {{0, 77, 1}, {1, 81, 1}, {2, 84, 2}},
    {{0, 83, 1}, {1, 79, 1}, {2, 74, 1}, {3, 79, 1}},
};

constexpr int kArps[3][8] = {
    {0, 1, 2, 3, 2, 1, 2, 1},  // chord tone index; 3 is the octave
    {0, 2, 1, 3, 0, 2, 1, 3},
    {3, 2, 1, 0, 1, 2, 3, 2},
};

std::vector<Bar> Song() {
    std::vector<Bar> song;
    const Chord a[8] = {C, G, Am, F, C, G, Am, F};
    const Chord b[8] = {Am, F, C, G, Am, F, C, G};
    const Chord c[6] = {F, G, Em, Am, F, G};
    for (int i = 0; i < 8; ++i) song.push_back({a[i], &kMelody[i], i < 2 ? Drums::Light : Drums::Full, 0});
    for (int i = 0; i < 8; ++i) song.push_back({b[i], &kMelodyB[i], i == 7 ? Drums::Build : Drums::Busy, 1});
    for (int i = 0; i < 8; ++i) song.push_back({a[i], i < 4 ? &kMelody[i + 4] : &kMelodyB[i], Drums::Full, 2});
    for (int i = 0; i < 6; ++i) song.push_back({c[i], &kMelodyC[i], i < 4 ? Drums::None : Drums::Build, 0});
    return song;
}

void AddBar(Buffer& b, Rng& rng, double start, const Bar& bar) {
    const Chord& c = bar.chord;
    const int tones[4] = {0, Third(c), 7, 12};
    const int bassPattern[4] = {0, 0, 7, 0};
    const bool quiet = bar.drums == Drums::None;
    for (int beat = 0; beat < 4; ++beat) {
        if (!quiet || beat % 2 == 0) Bass(b, start + beat * kBeat, c.root + bassPattern[beat]);
    }
    for (int step = 0; step < 8; ++step) Pluck(b, start + step * kBeat / 2, c.root + 24 + tones[kArps[bar.arp][step]]);
    for (int k = 0; k < 3; ++k) Pad(b, start, kBar, c.root + 12 + tones[k]);
    switch (bar.drums) {
        case Drums::None: break;
        case Drums::Light:
            Kick(b, start);
            for (int step = 0; step < 8; step += 2) Hat(b, rng, start + step * kBeat / 2, 0.06);
            break;
        case Drums::Full:
        case Drums::Busy:
            Kick(b, start);
            Kick(b, start + 2 * kBeat);
            if (bar.drums == Drums::Busy) Kick(b, start + 2.5 * kBeat);
            Snare(b, rng, start + kBeat);
            Snare(b, rng, start + 3 * kBeat);
            for (int step = 0; step < 8; ++step) Hat(b, rng, start + step * kBeat / 2, step % 2 ? 0.12 : 0.06);
            if (bar.drums == Drums::Busy) {
                for (int step = 1; step < 16; step += 2) Hat(b, rng, start + step * kBeat / 4, 0.04);
            }
            break;
        case Drums::Build:
            // Snares closing in on the next section.
            for (int step = 0; step < 8; ++step) Snare(b, rng, start + step * kBeat / 2);
            Kick(b, start);
            Kick(b, start + 2 * kBeat);
            break;
    }
    for (const Note& n : *bar.melody) Melody(b, start + n.beat * kBeat, n.midi, n.beats * kBeat);
}

}  // namespace

Buffer MakeBackgroundMusic(int rate) {
    const std::vector<Bar> song = Song();
    Buffer b(rate, static_cast<double>(song.size()) * kBar, /*wrap=*/true);
    Rng rng = Rng::ForName("bg");
    for (size_t i = 0; i < song.size(); ++i) AddBar(b, rng, static_cast<double>(i) * kBar, song[i]);
    b.Normalise(0.7f);
    return b;
}

}  // namespace synth
