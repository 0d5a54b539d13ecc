#pragma once
// Seedable random source of the current World (the --seed option sets it; a World
// starts from the generator as it stood outside any World).

#include <array>
#include <cstdint>

namespace eng {

class Random {
public:
    static void Seed(uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    static float Value();
    static uint64_t Next();

    /// The whole generator state: saved at a moment and restored later, the
    /// numbers drawn after it come again (a replay repeats its run's draws).
    using State = std::array<uint64_t, 4>;
    static State GetState();
    static void SetState(const State& state);
};

}  // namespace eng
