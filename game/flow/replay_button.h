#pragma once
// ReplayButton: on the success panel, plays the level's last win again (see
// RunReplays). Shown only when the level has a replay; a replay awards
// nothing, so the panel it ends on leads on to the next level as before.

#include "engine/core/component.h"

namespace game {

class ReplayButton : public eng::Behaviour {
    ENG_TYPE(ReplayButton)
public:
    ReplayButton() { wantsUpdates = false; }
    void Awake() override;
    /// The panel opens: the button shows when there is a replay to play.
    void OnEnable() override;
    /// Starts the replay of the player's current level; false when there is none.
    static bool Play();
};

}  // namespace game
