#pragma once
// MainScene: marker component of the scene where the game runs. Its first frame
// starts the background music (when the player's music switch is on).

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class MainScene : public eng::Behaviour {
    ENG_TYPE(MainScene)
public:
    /// The marker of the loaded main scene; null while none is loaded.
    static inline eng::Ref<MainScene> inst;

    void Awake() override { inst = this; }
    void Start() override;
};

}  // namespace game
