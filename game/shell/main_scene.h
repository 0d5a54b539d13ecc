#pragma once
// MainScene: marker component of the scene where the game runs. Its first frame
// starts the background music (when the player's music switch is on), applies
// calm mode and sets up the replays of winning runs. While it lives, the window losing focus
// opens the pause overlay and the back key (Escape) closes the top window or
// pauses.

#include "engine/core/component.h"
#include "engine/core/listener_list.h"
#include "engine/core/ref.h"
#include "engine/core/world_slot.h"

namespace game {

class MainScene : public eng::Behaviour {
    ENG_TYPE(MainScene)
public:
    /// The marker of the loaded main scene; null while none is loaded.
    static inline eng::WorldRef<MainScene> inst;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    eng::ListenerId pauseListener_{};
    bool listening_ = false;
};

}  // namespace game
