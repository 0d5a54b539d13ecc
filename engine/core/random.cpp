#include "engine/core/random.h"

#include "engine/core/world_slot.h"

namespace eng {
namespace {
// splitmix64 seeding into xoshiro256**: fast, good quality, reproducible everywhere.
// Each World draws from its own generator, which starts where the generator outside
// any World stood (the --seed given before the World was made).
WorldSlot<Random::State> gGenerator{NewWorlds::CopyOutside};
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
    for (auto& word : gGenerator.Get()) word = SplitMix(seed);
}

Random::State Random::GetState() { return gGenerator.Get(); }

void Random::SetState(const State& state) {
    // An all-zero state would draw zeros for ever: it is no state a seed gives.
    if (state[0] == 0 && state[1] == 0 && state[2] == 0 && state[3] == 0) return;
    gGenerator.Get() = state;
}

uint64_t Random::Next() {
    Random::State& s = gGenerator.Get();
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the difference can overflow int. For Range(-2, 3) the span is 5,
    // so remainders 0..4 give -2..2.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Next() % span));
}

// The top 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the result reach 1.
float Random::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1ull << 24) - 1); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace eng
