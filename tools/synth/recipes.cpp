/*
 * Holds the one table that ties a clip name to its description, its generator function and its
 * peak. The synth tool looks names up in it to check coverage and the --only list, then walks it
 * to generate each wanted clip and scale it to the peak.
 */
#include "tools/synth/recipes.h"

namespace synth {

const std::vector<Recipe>& Recipes() {
    // Built on the first call and constant afterwards, so the pointers FindRecipe returns stay
    // valid while the program runs.
    static const std::vector<Recipe> all = {
        {"button", "a short UI click", &MakeButton, 0.2f},
        {"bg", "the background music loop (16 s, seamless)", &MakeBackgroundMusic, kMusicPeak},
        {"boom", "a wooden crate bursting with a deep thump", &MakeBoom, kEffectPeak},
        {"portal", "a rising, shimmering warp", &MakePortal, 0.2f},
        {"cheer", "a cheering crowd with claps", &MakeCheer, kEffectPeak},
        {"pop", "a bubble pop", &MakePop, 0.22f},
        {"star", "a sparkling arpeggio of high bells", &MakeStar, 0.2f},
        {"intowater", "a splash into water with bubbles", &MakeIntoWater, 0.22f},
        {"award", "a coin ding with sparkles", &MakeAward, 0.22f},
        {"plate", "a pin driven into a board: a metal tick and a short knock", &MakePlate, 0.22f},
        {"glass", "glass breaking", &MakeGlass, kEffectPeak},
        {"sling", "a slingshot twang and whoosh", &MakeSling, 0.22f},
        {"spring", "a spring boing", &MakeSpring, 0.2f},
        {"turning", "a turning ratchet", &MakeTurning, 0.16f},
    };
    return all;
}

const Recipe* FindRecipe(std::string_view name) {
    for (const Recipe& r : Recipes()) {
        // Comparing with a string_view compares characters, not addresses. The match is exact,
        // including case; an unknown name gives null, which callers must test for.
        if (name == r.name) return &r;
    }
    return nullptr;
}

}  // namespace synth
