// The clips of the moments around a lost game and the shop's lottery: the ball
// breaking, the "level failed" sting, the relive offer's countdown tick and the
// lottery's hopping highlight.

#include <algorithm>

#include "tools/synth/recipes.h"

namespace synth {

// The ball breaking: a crunch over a low "bwomp" that falls away.
Buffer MakeDeath(int rate) {
    const double length = 0.7;
    Buffer b(rate, length);
    Rng rng = Rng::ForName("death");
    Phase body(rate), under(rate);
    Biquad crunch, dull;
    crunch.BandPass(rate, 2200, 1.2);
    dull.LowPass(rate, 700, 0.8);
    AddVoice(b, 0, length, [&](double t) {
        double hz = 320 * std::pow(0.18, t / length);
        double bwomp = (body.Triangle(hz) + 0.4 * under.Sine(hz * 0.5)) * AttackDecay(t, 0.004, 0.28);
        double crack = crunch.Process(rng.Noise()) * AttackDecay(t, 0.0008, 0.05) * 2.2;
        double rubble = dull.Process(rng.Noise()) * AttackDecay(t, 0.002, 0.12);
        return 0.8 * bwomp + crack + 0.8 * rubble;
    });
    b.Normalise(0.9f);
    b.FadeEdges(0.0005, 0.08);
    return b;
}

// "Level failed": three muted brass notes stepping down, the last one wobbling.
Buffer MakeFail(int rate) {
    const double length = 1.7;
    Buffer b(rate, length);
    const double notes[] = {58, 57, 56, 55};  // Bb3 A3 Ab3 G3
    const double starts[] = {0, 0.28, 0.56, 0.84};
    const double holds[] = {0.26, 0.26, 0.26, 0.8};
    const double nyquist = rate * 0.45;
    for (int n = 0; n < 4; ++n) {
        const double hz = NoteHz(notes[n]);
        const double hold = holds[n];
        const bool last = n == 3;
        Phase vib(rate);
        Biquad mute;
        AddVoice(b, starts[n], hold + 0.1, [&](double t) {
            double wobble = last ? 0.025 * vib.Sine(6) * std::min(1.0, t / 0.2) : 0.0;
            double f = hz * (1 + wobble);
            double s = 0;
            for (int k = 1; k <= 10 && f * k < nyquist; ++k) s += std::sin(kTwoPi * f * k * t) / k;
            // The mute opens with the note, a "wah", and closes as it ends.
            double open = std::min(1.0, t / 0.06) * (t > hold ? std::max(0.0, 1 - (t - hold) / 0.1) : 1.0);
            mute.LowPass(rate, 300 + 1500 * open, 1.4);
            return 0.5 * mute.Process(static_cast<float>(s)) * open;
        });
    }
    b.Normalise(0.9f);
    b.FadeEdges(0.002, 0.1);
    return b;
}

// A clock tick for the relive offer's countdown: a woodblock knock.
Buffer MakeTick(int rate) {
    const double length = 0.12;
    Buffer b(rate, length);
    Rng rng = Rng::ForName("tick");
    Biquad knock;
    knock.BandPass(rate, 1900, 5);
    AddVoice(b, 0, length, [&](double t) {
        double wood = std::sin(kTwoPi * 1100 * t) * AttackDecay(t, 0.0005, 0.05) +
                      0.5 * std::sin(kTwoPi * 2650 * t) * Decay(t, 0.02);
        return 0.8 * wood + 1.5 * knock.Process(rng.Noise()) * Decay(t, 0.01);
    });
    b.Normalise(0.9f);
    b.FadeEdges(0.0005, 0.02);
    return b;
}

// The lottery's highlight hopping to the next skin: a bright two-step blip.
Buffer MakeHop(int rate) {
    const double length = 0.09;
    Buffer b(rate, length);
    Phase p(rate), q(rate);
    AddVoice(b, 0, length, [&](double t) {
        double hz = t < 0.03 ? 1320 : 1760;
        double s = 0.7 * p.Square(hz, 0.3) + 0.5 * q.Sine(hz * 2);
        return s * AttackDecay(t, 0.001, 0.05);
    });
    b.Normalise(0.9f);
    b.FadeEdges(0.0005, 0.015);
    return b;
}

}  // namespace synth
