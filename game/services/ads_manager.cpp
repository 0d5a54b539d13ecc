#include "game/services/ads_manager.h"

#include "engine/core/type_registry.h"

namespace game {

void ADSManager::Awake() {
    if (!inst) inst = this;
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::ADSManager)
