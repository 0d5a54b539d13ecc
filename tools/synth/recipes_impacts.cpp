// Noisy clips: things that hit, burst, break and splash.

#include <algorithm>

#include "tools/synth/recipes.h"

namespace synth {
namespace {

/// A burst of band-passed noise: the building block of cracks, clicks and claps.
void AddNoiseBurst(Buffer& b, Rng& rng, double start, double hz, double q, double tau, double gain) {
    Biquad f;
    f.BandPass(b.Rate(), hz, q);
    AddVoice(b, start, tau * 6, [&](double t) { return gain * f.Process(rng.Noise()) * AttackDecay(t, 0.0005, tau); });
}

}  // namespace

// A short, crisp UI click: a noise tick over two fast-dying tones.
Buffer MakeButton(int rate) {
    Buffer b(rate, 0.09);
    Rng rng = Rng::ForName("button");
    Biquad hp;
    hp.HighPass(rate, 2500, 0.7);
    AddVoice(b, 0, 0.09, [&](double t) {
        double tick = hp.Process(rng.Noise()) * Decay(t, 0.0025);
        double tone =
            0.6 * std::sin(kTwoPi * 1800 * t) * Decay(t, 0.025) + 0.45 * std::sin(kTwoPi * 650 * t) * Decay(t, 0.04);
        return 0.8 * tick + tone;
    });
    b.Normalise(0.8f);
    b.FadeEdges(0.0005, 0.01);
    return b;
}

// A wooden crate bursting: a deep thump, a rumble and a spray of splinter cracks.
Buffer MakeBoom(int rate) {
    Buffer b(rate, 0.9);
    Rng rng = Rng::ForName("boom");
    Phase thump(rate);
    Biquad rumble;
    rumble.LowPass(rate, 400, 0.8);
    AddVoice(b, 0, 0.9, [&](double t) {
        double hz = 45 + 110 * Decay(t, 0.06);
        return 0.9 * thump.Sine(hz) * AttackDecay(t, 0.003, 0.22) +
               0.7 * rumble.Process(rng.Noise()) * AttackDecay(t, 0.002, 0.25);
    });
    for (int i = 0; i < 9; ++i) {
        double at = 0.12 * rng.Uniform() * rng.Uniform();
        AddNoiseBurst(b, rng, at, rng.Range(1200, 3500), 3, rng.Range(0.008, 0.025), rng.Range(1.2, 2.2));
    }
    for (int i = 0; i < 6; ++i) {
        AddNoiseBurst(b, rng, rng.Range(0.12, 0.45), rng.Range(1800, 4200), 4, rng.Range(0.004, 0.01),
                      rng.Range(0.4, 0.9));
    }
    b.Normalise(0.9f);
    b.FadeEdges(0.0005, 0.08);
    return b;
}

// Falling into water: a whooshing impact, a low plunge, spray and rising bubbles.
Buffer MakeIntoWater(int rate) {
    Buffer b(rate, 1.1);
    Rng rng = Rng::ForName("intowater");
    Biquad impact, spray;
    spray.HighPass(rate, 2500, 0.7);
    Phase plunge(rate);
    AddVoice(b, 0, 1.1, [&](double t) {
        impact.LowPass(rate, 700 + 5300 * Decay(t, 0.1), 0.9);
        double body = impact.Process(rng.Noise()) * AttackDecay(t, 0.004, 0.12);
        double mist = spray.Process(rng.Noise()) * AttackDecay(t, 0.01, 0.2) * 0.35;
        double low = plunge.Sine(60 + 30 * Decay(t, 0.05)) * AttackDecay(t, 0.005, 0.1) * 0.6;
        return body + mist + low;
    });
    for (int i = 0; i < 18; ++i) {
        double at = 0.05 + 0.85 * rng.Uniform() * rng.Uniform();
        double f0 = rng.Range(400, 1100);
        double d = rng.Range(0.02, 0.06);
        double gain = 0.45 * (1.0 - at);
        Phase p(rate);
        AddVoice(b, at, d, [&](double t) { return gain * p.Sine(f0 * (1 + 1.5 * t / d)) * Hump(t, d); });
    }
    b.Normalise(0.85f);
    b.FadeEdges(0.001, 0.2);
    return b;
}

// Glass breaking: a sharp crack, a bright crash and many ringing shards.
Buffer MakeGlass(int rate) {
    Buffer b(rate, 1.2);
    Rng rng = Rng::ForName("plate");
    Biquad crash;
    crash.HighPass(rate, 3000, 0.7);
    Phase body(rate);
    AddVoice(b, 0, 1.2, [&](double t) {
        double click = rng.Noise() * Decay(t, 0.002);
        double hiss = crash.Process(rng.Noise()) * AttackDecay(t, 0.001, 0.15) * 0.8;
        double knock = body.Sine(300) * Decay(t, 0.02) * 0.5;
        return click + hiss + knock;
    });
    const double nyquist = rate * 0.45;
    for (int i = 0; i < 45; ++i) {
        double u = rng.Uniform();
        double at = 0.9 * u * u;
        double f = rng.Range(2500, std::min(9500.0, nyquist));
        double ratio = rng.Range(1.3, 2.1);
        double tau = rng.Range(0.02, 0.08);
        double gain = rng.Range(0.15, 0.35) * (1.0 - 0.8 * at);
        AddVoice(b, at, tau * 6, [=](double t) {
            double ring = std::sin(kTwoPi * f * t);
            if (f * ratio < nyquist) ring += 0.5 * std::sin(kTwoPi * f * ratio * t);
            return gain * ring * AttackDecay(t, 0.0005, tau);
        });
    }
    b.Normalise(0.85f);
    b.FadeEdges(0.0005, 0.15);
    return b;
}

// A cheering crowd: a formant-shaped crowd bed, rising "woo" voices and claps.
Buffer MakeCheer(int rate) {
    const double length = 2.0;
    Buffer b(rate, length);
    Rng rng = Rng::ForName("cheer");
    Biquad f1, f2, swell;
    f1.BandPass(rate, 750, 2);
    f2.BandPass(rate, 1250, 2.5);
    swell.LowPass(rate, 8, 0.7);
    AddVoice(b, 0, length, [&](double t) {
        double n = rng.Noise();
        double level = 1.0 + 2.5 * swell.Process(rng.Noise());  // the crowd's uneven swell
        double envelope = std::min(1.0, t / 0.05) * std::min(1.0, (length - t) / 0.5);
        return 0.9 * (f1.Process(static_cast<float>(n)) + 0.7 * f2.Process(static_cast<float>(n))) * level * envelope;
    });
    for (int i = 0; i < 14; ++i) {
        double at = rng.Range(0.0, 0.3);
        double d = rng.Range(0.6, 1.4);
        double base = rng.Range(220, 480);
        double rise = rng.Range(3, 6);
        double vibrato = rng.Range(5, 6.5);
        double gain = rng.Range(0.12, 0.22);
        Phase osc(rate), lfo(rate);
        Biquad formant1, formant2;
        AddVoice(b, at, d, [&](double t) {
            double k = t / d;
            double semis = k < 0.3 ? rise * (k / 0.3) : rise - 1.5 * (k - 0.3) / 0.7;
            double hz = base * std::pow(2.0, semis / 12) * (1 + 0.015 * lfo.Sine(vibrato));
            // "woo": the vowel opens from "oo" to "ah".
            formant1.BandPass(rate, 300 + 450 * std::min(1.0, k * 3), 4);
            formant2.BandPass(rate, 700 + 500 * std::min(1.0, k * 3), 5);
            float src = static_cast<float>(osc.Saw(hz));
            double env = AttackDecay(t, 0.03, d * 0.6) * std::min(1.0, (d - t) / 0.1);
            return gain * 3 * (formant1.Process(src) + 0.6 * formant2.Process(src)) * env;
        });
    }
    for (int i = 0; i < 40; ++i) {
        AddNoiseBurst(b, rng, rng.Range(0.02, 1.9), 1200, 1, 0.012, rng.Range(0.5, 1.2));
    }
    b.Normalise(0.85f);
    b.FadeEdges(0.005, 0.3);
    return b;
}

// A ratchet turning: regular wooden clicks with a low whir between them.
Buffer MakeTurning(int rate) {
    const double length = 0.9;
    Buffer b(rate, length);
    Rng rng = Rng::ForName("turning");
    double t = 0.0;
    while (t < length - 0.05) {
        double k = t / length;
        AddNoiseBurst(b, rng, t, rng.Range(2500, 3200), 3, 0.007, 1.5);
        double pitch = 900 + rng.Range(-40, 40);
        AddVoice(b, t, 0.05, [=](double s) { return 0.7 * std::sin(kTwoPi * pitch * s) * Decay(s, 0.014); });
        t += 0.06 - 0.03 * std::sin(kPi * k);  // speeds up, then slows down
    }
    Biquad whir;
    whir.BandPass(rate, 400, 1.5);
    Phase wobble(rate);
    AddVoice(b, 0, length, [&](double s) {
        const double swell = std::min(1.0, s / 0.04) * std::min(1.0, (length - s) / 0.3);
        return 1.1 * whir.Process(rng.Noise()) * (0.6 + 0.4 * wobble.Sine(22)) * swell;
    });
    b.Normalise(0.8f);
    b.FadeEdges(0.001, 0.1);
    return b;
}

}  // namespace synth

namespace synth {

// The pin going in: a bright metal tick, a short knock of the board it enters and
// a faint ring of the pin, all over in a third of a second so that pinning, the
// most frequent sound of a level, never smears into the next launch.
Buffer MakePlate(int rate) {
    const double length = 0.32;
    Buffer b(rate, length);
    Rng rng = Rng::ForName("pin");
    Biquad tick;
    tick.HighPass(rate, 4000, 0.8);
    Biquad knock;
    knock.BandPass(rate, 520, 1.6);
    Phase ring(rate), body(rate);
    AddVoice(b, 0, length, [&](double t) {
        double metal = tick.Process(rng.Noise()) * Decay(t, 0.0018);
        double wood = knock.Process(rng.Noise()) * AttackDecay(t, 0.0008, 0.018) * 2.2;
        double thud = body.Sine(150 + 90 * Decay(t, 0.015)) * AttackDecay(t, 0.001, 0.07) * 0.9;
        double pin = (ring.Sine(2350) * 0.6) * AttackDecay(t, 0.0015, 0.14);
        return metal + wood + thud + pin;
    });
    b.FadeEdges(0.0003, 0.05);
    return b;
}

}  // namespace synth
