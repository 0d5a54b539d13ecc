#include "game/shell/main_scene.h"

#include "engine/core/type_registry.h"

ENG_REGISTER_COMPONENT(game::MainScene)
