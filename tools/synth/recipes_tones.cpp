// Pitched clips: pops, bells, coins, springs, whooshes and the portal.

#include <algorithm>

#include "tools/synth/recipes.h"

namespace synth {
namespace {

/// A struck bell: inharmonic partials that die faster the higher they are.
void AddBell(Buffer& b, double start, double hz, double gain, double tau) {
    static constexpr double kRatio[] = {1.0, 2.76, 5.4, 8.93};
    static constexpr double kLevel[] = {1.0, 0.5, 0.25, 0.12};
    const double nyquist = b.Rate() * 0.45;
    AddVoice(b, start, tau * 4, [&](double t) {
        double s = 0;
        for (int k = 0; k < 4; ++k) {
            if (hz * kRatio[k] >= nyquist) break;
            s += kLevel[k] * std::sin(kTwoPi * hz * kRatio[k] * t) * Decay(t, tau / (1 + 0.8 * k));
        }
        return gain * s * std::min(1.0, t / 0.001);
    });
}

}  // namespace

// A bubble pop: a tone that jumps up in pitch and is gone at once.
Buffer MakePop(int rate) {
    Buffer b(rate, 0.15);
    Rng rng = Rng::ForName("pop");
    Phase p(rate), thud(rate);
    AddVoice(b, 0, 0.15, [&](double t) {
        double hz = 350 + 1400 * (1 - Decay(t, 0.02));
        double tone = p.Sine(hz) * AttackDecay(t, 0.002, 0.05);
        double body = 0.4 * thud.Sine(180) * Decay(t, 0.015);
        return tone + body + 0.3 * rng.Noise() * Decay(t, 0.0015);
    });
    b.Normalise(0.85f);
    b.FadeEdges(0.0005, 0.02);
    return b;
}

// A star collected: a quick rising arpeggio of high bells with a soft shimmer.
Buffer MakeStar(int rate) {
    Buffer b(rate, 0.9);
    Rng rng = Rng::ForName("star");
    const double notes[] = {88, 92, 95, 100};  // E6 G#6 B6 E7
    for (int i = 0; i < 4; ++i) AddBell(b, 0.05 * i, NoteHz(notes[i]), 0.5, 0.35);
    Biquad air;
    air.HighPass(rate, 6000, 0.7);
    AddVoice(b, 0, 0.6, [&](double t) { return 0.08 * air.Process(rng.Noise()) * Hump(t, 0.6); });
    b.Normalise(0.8f);
    b.FadeEdges(0.0005, 0.15);
    return b;
}

// A coin reward: the classic two-note coin ding, then a few sparkles.
Buffer MakeAward(int rate) {
    Buffer b(rate, 1.0);
    Rng rng = Rng::ForName("award");
    auto coin = [&](double start, double midi, double hold) {
        double hz = NoteHz(midi);
        AddVoice(b, start, hold, [=](double t) {
            double s = std::sin(kTwoPi * hz * t) + 0.35 * std::sin(kTwoPi * 3 * hz * t) * Decay(t, 0.1) +
                       0.15 * std::sin(kTwoPi * 5 * hz * t) * Decay(t, 0.05);
            return 0.45 * s * AttackDecay(t, 0.001, 0.25) * std::min(1.0, (hold - t) / 0.01);
        });
    };
    coin(0.0, 83, 0.08);  // B5, cut short
    coin(0.08, 88, 0.8);  // E6, rings on
    const double sparkle[] = {96, 100, 103, 107};
    for (int i = 0; i < 6; ++i) {
        AddBell(b, rng.Range(0.15, 0.6), NoteHz(sparkle[rng.Next() % 4]), 0.12, 0.15);
    }
    b.Normalise(0.8f);
    b.FadeEdges(0.0005, 0.1);
    return b;
}

// A slingshot release: a snap, a rubber twang that drops in pitch and a whoosh.
Buffer MakeSling(int rate) {
    Buffer b(rate, 0.6);
    Rng rng = Rng::ForName("sling");
    Phase band(rate);
    Biquad tone, air;
    tone.LowPass(rate, 1500, 0.9);
    AddVoice(b, 0, 0.6, [&](double t) {
        double snap = rng.Noise() * Decay(t, 0.0015);
        double twang =
            tone.Process(static_cast<float>(band.Saw(70 + 25 * Decay(t, 0.07)))) * AttackDecay(t, 0.001, 0.12);
        double w = t - 0.02;
        double whoosh = 0;
        if (w > 0 && w < 0.45) {
            air.BandPass(rate, 300 + 2500 * Hump(w, 0.45), 1.5);
            whoosh = air.Process(rng.Noise()) * std::pow(Hump(w, 0.45), 1.5);
        } else {
            air.Process(0);
        }
        return 0.7 * snap + 0.8 * twang + 1.2 * whoosh;
    });
    b.Normalise(0.85f);
    b.FadeEdges(0.0005, 0.05);
    return b;
}

// A spring: a "boing" whose pitch wobbles fast and settles as it rises.
Buffer MakeSpring(int rate) {
    Buffer b(rate, 0.7);
    Phase p(rate), over(rate), thunk(rate);
    AddVoice(b, 0, 0.7, [&](double t) {
        double hz = 180 * (1 + 0.6 * t) * (1 + 0.35 * std::sin(kTwoPi * 14 * t) * Decay(t, 0.25));
        double s = p.Triangle(hz) + 0.3 * over.Sine(2 * hz);
        return 0.7 * s * AttackDecay(t, 0.004, 0.22) + 0.5 * thunk.Sine(90) * Decay(t, 0.02);
    });
    b.Normalise(0.85f);
    b.FadeEdges(0.0005, 0.05);
    return b;
}

// A portal: detuned voices sweeping up two octaves with a tremolo and a shimmer.
Buffer MakePortal(int rate) {
    const double length = 0.9;
    Buffer b(rate, length);
    Rng rng = Rng::ForName("portal");
    Phase a(rate), c(rate), d(rate), trem(rate);
    Biquad soft, shimmer;
    soft.LowPass(rate, 2500, 0.7);
    AddVoice(b, 0, length, [&](double t) {
        double hz = 220 * std::pow(2.0, 2.2 * t / length);
        double voices = a.Sine(hz) + c.Sine(hz * 1.007) + d.Sine(hz * 0.993);
        double warm = soft.Process(static_cast<float>(voices / 3));
        shimmer.BandPass(rate, 600 + 4400 * t / length, 6);
        double sparkle = shimmer.Process(rng.Noise()) * 1.5;
        double env = AttackDecay(t, 0.15, 0.5) * std::min(1.0, (length - t) / 0.15);
        return (warm * (0.75 + 0.25 * trem.Sine(9)) + sparkle) * env;
    });
    b.Normalise(0.8f);
    b.FadeEdges(0.002, 0.05);
    return b;
}

}  // namespace synth
