/*
 * Holds the one table that ties each clip name to its synthesis function, output peak, squeeze and
 * sample rate, and looks recipes up in it by name.
 */
#include "tools/synth/recipes.h"

namespace synth {

// The table is built on the first call and never changes afterwards, so references and pointers
// into it stay valid between calls.
const std::vector<Recipe>& Recipes() {
    // Fields are positional: bg must spell out its squeeze of 1.0 to reach the rate after it,
    // while rows that stop at squeeze keep rate 0.
    static const std::vector<Recipe> all = {
        {"button", "a short UI click", &MakeButton, kEffectPeak, 0.1},
        {"bg", "the background music loop (60 s in four sections, seamless)", &MakeBackgroundMusic, kMusicPeak, 1.0,
         kMusicRate},
        {"boom", "a wooden crate bursting with a deep thump", &MakeBoom, kEffectPeak, 0.2},
        {"portal", "a rising, shimmering warp", &MakePortal, kEffectPeak, 0.2},
        {"cheer", "a cheering crowd with claps", &MakeCheer, kEffectPeak, 0.1},
        {"pop", "a bubble pop", &MakePop, kEffectPeak, 0.1},
        {"star", "a sparkling arpeggio of high bells", &MakeStar, kEffectPeak, 0.2},
        {"intowater", "a splash into water with bubbles", &MakeIntoWater, kEffectPeak, 0.2},
        {"award", "a coin ding with sparkles", &MakeAward, kEffectPeak, 0.2},
        {"plate", "a pin driven into a board: a metal tick and a short knock", &MakePlate, kEffectPeak, 0.06},
        {"glass", "glass breaking", &MakeGlass, kEffectPeak, 0.2},
        {"sling", "a slingshot twang and whoosh", &MakeSling, kEffectPeak, 0.2},
        {"spring", "a spring boing", &MakeSpring, kEffectPeak, 0.2},
        {"turning", "a turning ratchet", &MakeTurning, kEffectPeak, 0.05},
        {"death", "the ball breaking: a crunch over a falling bwomp", &MakeDeath, kEffectPeak, 0.2},
        {"fail", "a muted brass sting stepping down", &MakeFail, kEffectPeak, 0.2},
        {"tick", "a woodblock clock tick", &MakeTick, kEffectPeak, 0.1},
        {"hop", "a bright two-step blip", &MakeHop, kEffectPeak, 0.2},
    };
    return all;
}

// Scans the table for an exact, case-sensitive match; an unknown name gives null, which callers
// test to detect a missing recipe.
const Recipe* FindRecipe(std::string_view name) {
    for (const Recipe& r : Recipes()) {
        if (name == r.name) return &r;
    }
    return nullptr;
}

}  // namespace synth
