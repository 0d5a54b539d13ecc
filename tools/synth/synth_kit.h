#pragma once
// The small signal kit the clip recipes are written with: a deterministic noise
// source, phase-accumulating oscillators, envelopes, biquad filters and a buffer
// that notes are added into. Everything is mono float in [-1, 1] at one rate.

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace synth {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

/// xorshift64*: the same numbers on every machine for the same seed.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    /// Seed from a clip name, so each clip has its own stream.
    static Rng ForName(std::string_view name);
    uint64_t Next();
    /// Uniform in [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    /// White noise sample in [-1, 1).
    float Noise() { return static_cast<float>(Uniform() * 2.0 - 1.0); }

private:
    uint64_t state_;
};

/// Phase accumulator: frequency may change every sample (sweeps, vibrato).
class Phase {
public:
    explicit Phase(double rate, double start = 0) : rate_(rate), phase_(start) {}
    /// Advances by one sample at `hz`; returns the phase before the step, in cycles [0, 1).
    double Step(double hz) {
        double p = phase_;
        phase_ += hz / rate_;
        phase_ -= std::floor(phase_);
        return p;
    }
    double Sine(double hz) { return std::sin(kTwoPi * Step(hz)); }
    double Saw(double hz) { return 2.0 * Step(hz) - 1.0; }
    double Square(double hz, double duty = 0.5) { return Step(hz) < duty ? 1.0 : -1.0; }
    double Triangle(double hz) {
        double p = Step(hz);
        return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    }

private:
    double rate_;
    double phase_;
};

/// Biquad filter (the audio-EQ-cookbook forms); coefficients may be re-set per sample.
class Biquad {
public:
    void LowPass(double rate, double hz, double q);
    void HighPass(double rate, double hz, double q);
    void BandPass(double rate, double hz, double q);  ///< 0 dB peak gain
    float Process(float x);

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// Exponential decay with time constant `tau` seconds (1 at t = 0).
inline double Decay(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }
/// Linear attack over `attack` seconds, then exponential decay.
inline double AttackDecay(double t, double attack, double tau) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}
/// Smooth 0 -> 1 -> 0 hump over [0, length] (a raised sine).
inline double Hump(double t, double length) {
    if (t <= 0 || t >= length) return 0;
    return 0.5 - 0.5 * std::cos(kTwoPi * t / length);
}

/// A clip being built: samples at `rate`, grown on demand unless it wraps.
class Buffer {
public:
    Buffer(int rate, double seconds, bool wrap = false);
    int Rate() const { return rate_; }
    size_t Size() const { return samples_.size(); }
    double Seconds() const { return static_cast<double>(samples_.size()) / rate_; }
    /// Adds `value` at sample `index`; a wrapping buffer (a music loop) folds the
    /// tail of a late note back onto its start, so the loop joins without a seam.
    void Add(long index, float value);
    float& operator[](size_t i) { return samples_[i]; }
    const std::vector<float>& Samples() const { return samples_; }

    /// Short fades at both ends (no click at the start or end of a one-off clip).
    void FadeEdges(double inSeconds, double outSeconds);
    /// Removes any constant offset, then scales so the largest sample is `peak`.
    void Normalise(float peak);
    /// Evens out the level: above `threshold` (a fraction of the clip's own peak)
    /// the level rises only 1/`ratio` as fast. The envelope follows the peaks at
    /// once and lets go over `release` seconds, so the gain moves smoothly. A clip
    /// normalised afterwards is as loud at its peak and louder in its body.
    void Compress(double threshold, double ratio, double release);
    /// Root mean square of the samples from `start` over `seconds` (the clip's end at most).
    double Rms(double start, double seconds) const;

private:
    int rate_;
    bool wrap_;
    std::vector<float> samples_;
};

}  // namespace synth
