#include "tools/synth/recipes.h"

namespace synth {

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> all = {
        {"button", "a short UI click", &MakeButton},
        {"bg", "the background music loop (16 s, seamless)", &MakeBackgroundMusic},
        {"boom", "a wooden crate bursting with a deep thump", &MakeBoom},
        {"portal", "a rising, shimmering warp", &MakePortal},
        {"cheer", "a cheering crowd with claps", &MakeCheer},
        {"pop", "a bubble pop", &MakePop},
        {"star", "a sparkling arpeggio of high bells", &MakeStar},
        {"intowater", "a splash into water with bubbles", &MakeIntoWater},
        {"award", "a coin ding with sparkles", &MakeAward},
        {"plate", "glass breaking", &MakePlate},
        {"sling", "a slingshot twang and whoosh", &MakeSling},
        {"spring", "a spring boing", &MakeSpring},
        {"turning", "a turning ratchet", &MakeTurning},
    };
    return all;
}

const Recipe* FindRecipe(std::string_view name) {
    for (const Recipe& r : Recipes()) {
        if (name == r.name) return &r;
    }
    return nullptr;
}

}  // namespace synth
