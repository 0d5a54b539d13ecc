#pragma once
// Seedable random source shared by the game (the --seed option sets it).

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
};

}  // namespace eng
