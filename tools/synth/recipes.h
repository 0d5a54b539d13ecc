#pragma once
// The clip recipes: one function per clip name of the game's sound table, each
// building a sound that matches its name.

#include <string_view>
#include <vector>

#include "tools/synth/synth_kit.h"

namespace synth {

struct Recipe {
    const char* name;   ///< clip name: the file is <name>.wav
    const char* sound;  ///< what it sounds like
    Buffer (*make)(int rate);
    /// The peak the clip is written at. The levels leave the mix its headroom: the
    /// music and any three effects sounding at once stay below full scale
    /// (kMusicPeak + 3 * kEffectPeak < 1), so the mixer never clips.
    float peak;
    /// How much the clip's level is evened out before it is written (the
    /// compressor's threshold, a fraction of its peak; 1: not at all), so that a
    /// short or decaying clip stands above the music at the moment it plays.
    double squeeze = 1.0;
    /// The clip's own sample rate, or 0 for the run's (--rate). The music is written
    /// at kMusicRate: a minute of it at 22.05 kHz is the largest file of the web
    /// download, and its parts (bells, plucks, pads, soft drums) sit well below 8 kHz.
    int rate = 0;
};

/// Peak of the background music.
constexpr float kMusicPeak = 0.17f;
/// Sample rate of the background music.
constexpr int kMusicRate = 16000;
/// Peak of the loudest effects; quieter ones sit below it.
constexpr float kEffectPeak = 0.26f;

/// Every recipe, in a fixed order.
const std::vector<Recipe>& Recipes();
const Recipe* FindRecipe(std::string_view name);

/// Adds `voice(t)` for t from 0 to `seconds` (local time) starting at `start` seconds.
template <class Voice>
void AddVoice(Buffer& b, double start, double seconds, Voice&& voice) {
    long first = static_cast<long>(start * b.Rate() + 0.5);
    long count = static_cast<long>(seconds * b.Rate());
    for (long i = 0; i < count; ++i) b.Add(first + i, static_cast<float>(voice(static_cast<double>(i) / b.Rate())));
}

// The recipes, by file.
Buffer MakeButton(int rate);
Buffer MakePop(int rate);
Buffer MakeBoom(int rate);
Buffer MakePortal(int rate);
Buffer MakeCheer(int rate);
Buffer MakeStar(int rate);
Buffer MakeIntoWater(int rate);
Buffer MakeAward(int rate);
Buffer MakePlate(int rate);
Buffer MakeGlass(int rate);
Buffer MakeSling(int rate);
Buffer MakeSpring(int rate);
Buffer MakeTurning(int rate);
Buffer MakeBackgroundMusic(int rate);
Buffer MakeDeath(int rate);
Buffer MakeFail(int rate);
Buffer MakeTick(int rate);
Buffer MakeHop(int rate);

}  // namespace synth
