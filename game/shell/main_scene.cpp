#include "game/shell/main_scene.h"

#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/platform/event_hooks.h"
#include "game/audio/game_sounds.h"
#include "game/replay/run_replays.h"
#include "game/shell/data/calm_mode.h"
#include "game/ui/back_key.h"
#include "game/ui/pause_view.h"

namespace game {

void MainScene::Awake() {
    inst = this;
    // Made here, outside the frame's phases (systems made inside one re-sort the list).
    if (eng::World* world = GetSceneObject()->GetWorld()) RunReplays::Of(*world);
}

void MainScene::Start() {
    CalmMode::Apply();
    StartGameMusic();
    // The window loop draws for a moment after this is heard, so the overlay is
    // on the screen while the player is away, and then stops drawing.
    pauseListener_ = eng::PlatformEvents::AddPauseHandler([](bool paused) {
        if (paused) PauseView::Show();
    });
    listening_ = true;
}

void MainScene::Update() {
    if (eng::Input::KeyDown(eng::Key::Escape)) HandleBackKey();
}

void MainScene::OnDestroy() {
    if (listening_) eng::PlatformEvents::RemovePauseHandler(pauseListener_);
    listening_ = false;
    if (inst.Get() == this) inst.Reset();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::MainScene)
