#pragma once
// MainScene: marker component of the scene where the game runs.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class MainScene : public eng::Behaviour {
    ENG_TYPE(MainScene)
public:
    /// The marker of the loaded main scene; null while none is loaded.
    static inline eng::Ref<MainScene> inst;

    void Awake() override { inst = this; }
};

}  // namespace game
