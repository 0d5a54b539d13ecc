#include "engine/core/random.h"

namespace eng {
namespace {
// splitmix64 seeding into xoshiro256**: fast, good quality, reproducible everywhere.
uint64_t gState[4];
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
struct Init {
    Init() { Random::Seed(1); }
} gInit;
}  // namespace

void Random::Seed(uint64_t seed) {
    for (auto& s : gState) s = SplitMix(seed);
}

Random::State Random::GetState() { return {gState[0], gState[1], gState[2], gState[3]}; }

void Random::SetState(const State& state) {
    // An all-zero state would draw zeros for ever: it is no state a seed gives.
    if (state[0] == 0 && state[1] == 0 && state[2] == 0 && state[3] == 0) return;
    for (int i = 0; i < 4; ++i) gState[i] = state[i];
}

uint64_t Random::Next() {
    uint64_t result = Rotl(gState[1] * 5, 7) * 9;
    uint64_t t = gState[1] << 17;
    gState[2] ^= gState[0];
    gState[3] ^= gState[1];
    gState[1] ^= gState[2];
    gState[0] ^= gState[3];
    gState[2] ^= t;
    gState[3] = Rotl(gState[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Next() % span));
}

float Random::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1ull << 24) - 1); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace eng
