#include "game/world/effect_life.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

void EffectLife::Reflect(eng::Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("life", life);
}

void EffectLife::Start() {
    // Templates never start, so only live clones schedule their end.
    if (life > 0) eng::Destroy(GetSceneObject(), life);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::EffectLife)
