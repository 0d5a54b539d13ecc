#pragma once
// EditorScene: the component of the editor scene that puts the editor's main
// window up: the UI root (made on first use), the main window under its window
// root, and the screen-wide touch relay off (it is the ball's, while playing).

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/world_slot.h"

namespace game {

class EditorScene : public eng::Behaviour {
    ENG_TYPE(EditorScene)
public:
    /// The editor scene's marker; null while none is loaded.
    static inline eng::WorldRef<EditorScene> inst;

    void Awake() override;
};

}  // namespace game
