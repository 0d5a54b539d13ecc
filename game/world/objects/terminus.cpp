/*
 * Ends the game in success when the player's collider enters the trigger, and reveals the first
 * child even if there is no stage.
 */
#include "game/world/objects/terminus.h"

#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "game/audio/game_sounds.h"
#include "game/world/stage.h"

namespace game {

void Terminus::OnTriggerEnter(eng::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    if (Stage* stage = Stage::CurWorldInst.Get()) {
        // Tested before the state changes, so entering again after the win makes no second sound.
        if (stage->gameState() == GameState::Starting) PlayGameSound(GameSound::Finish);
        stage->SetGameState(GameState::Success);
    }
    eng::Transform* t = GetTransform();
    if (t->ChildCount() > 0) t->GetChild(0)->GetSceneObject()->SetActive(true);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::Terminus)
