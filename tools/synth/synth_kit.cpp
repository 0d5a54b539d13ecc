/*
 * Implements seeded noise, a second-order filter and a sample buffer with in-place finishing
 * passes. Filter output depends on earlier samples, so each signal needs its own filter, fed in
 * time order. Notes mix in the buffer because adding sums into what is already there. The
 * finishing passes depend on order: normalising after a fade could move the faded ends off zero
 * when the mean is subtracted, so the one-off recipes normalise first.
 */
#include "tools/synth/synth_kit.h"

#include <algorithm>

namespace synth {

Rng Rng::ForName(std::string_view name) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : name) {
        // The cast stops a signed char from sign-extending into the high bits, which would make
        // seeds differ between platforms.
        h ^= static_cast<uint8_t>(c);
        h *= 1099511628211ull;
    }
    return Rng(h);
}

// The state must never be zero, because shifts and xors would keep it there; the constructor
// replaces a zero seed.
uint64_t Rng::Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 2685821657736338717ull;
}

// Dividing by a0 here lets Process skip that term. The sample history is left alone, so a sweep
// can change coefficients mid-signal.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::LowPass(double rate, double hz, double q) {
    // The upper limit keeps w at or below 0.9 pi, so alpha stays positive for a positive q.
    hz = std::clamp(hz, 10.0, rate * 0.45);
    double w = kTwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::HighPass(double rate, double hz, double q) {
    hz = std::clamp(hz, 10.0, rate * 0.45);
    double w = kTwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::BandPass(double rate, double hz, double q) {
    hz = std::clamp(hz, 10.0, rate * 0.45);
    double w = kTwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::Process(float x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older slot must be filled before the newer one is overwritten.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

Buffer::Buffer(int rate, double seconds, bool wrap)
    : rate_(rate), wrap_(wrap), samples_(static_cast<size_t>(std::lround(seconds * rate)), 0.0f) {}

void Buffer::Add(long index, float value) {
    if (index < 0) return;
    if (wrap_) {
        if (samples_.empty()) return;
        // With 100 samples, index 130 lands on 30.
        samples_[static_cast<size_t>(index) % samples_.size()] += value;
        return;
    }
    if (static_cast<size_t>(index) >= samples_.size()) samples_.resize(static_cast<size_t>(index) + 1, 0.0f);
    samples_[static_cast<size_t>(index)] += value;
}

void Buffer::FadeEdges(double inSeconds, double outSeconds) {
    size_t n = samples_.size();
    size_t in = std::min(n, static_cast<size_t>(inSeconds * rate_));
    size_t out = std::min(n, static_cast<size_t>(outSeconds * rate_));
    for (size_t i = 0; i < in; ++i) samples_[i] *= static_cast<float>(i) / in;
    // The gain is zero at i = 0, so the very last sample becomes silent.
    for (size_t i = 0; i < out; ++i) samples_[n - 1 - i] *= static_cast<float>(i) / out;
}

void Buffer::Normalise(float peak) {
    if (samples_.empty()) return;
    double mean = 0;
    for (float s : samples_) mean += s;
    mean /= static_cast<double>(samples_.size());
    float largest = 0;
    for (float& s : samples_) {
        s -= static_cast<float>(mean);
        // The peak is measured after centring, so the scale fits the final waveform.
        largest = std::max(largest, std::fabs(s));
    }
    if (largest <= 0) return;
    float k = peak / largest;
    for (float& s : samples_) s *= k;
}

void Buffer::Compress(double threshold, double ratio, double release) {
    float largest = 0;
    for (float s : samples_) largest = std::max(largest, std::fabs(s));
    if (largest <= 0 || ratio <= 1) return;
    const double knee = threshold * largest;
    const double letGo = std::exp(-1.0 / (release * rate_));
    const double slope = 1.0 - 1.0 / ratio;
    double envelope = 0;
    for (float& s : samples_) {
        envelope = std::max<double>(std::fabs(s), envelope * letGo);
        // With knee 0.5, ratio 4 and envelope 1, the gain is 0.5^0.75, about 0.59; at the knee it
        // is 1, so there is no jump.
        if (envelope > knee) s = static_cast<float>(s * std::pow(knee / envelope, slope));
    }
}

double Buffer::Rms(double start, double seconds) const {
    const size_t from = std::min(samples_.size(), static_cast<size_t>(start * rate_));
    const size_t to = std::min(samples_.size(), from + static_cast<size_t>(seconds * rate_));
    // An empty range returns here, before the division by its length.
    if (to <= from) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(samples_[i]) * samples_[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

}  // namespace synth
