#include "game/shell/main_scene.h"

#include "engine/core/type_registry.h"
#include "game/audio/game_sounds.h"
#include "game/shell/calm_mode.h"

namespace game {

void MainScene::Start() {
    CalmMode::Apply();
    StartGameMusic();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::MainScene)
