#pragma once
// ReplayBar: while a replay plays, a "REPLAY" badge at the top of the in-game
// window with a "Skip" button that runs the rest of the replay fast, up to its
// end panel, where the game's speed comes back. Only the speed changes: the
// replay still applies each recorded press on its own fixed step.
//
// Sits on the always-active node "ReplayBar" of the in-game window and shows its
// child "Badge" (holding "Skip") while a replay plays and no end panel is up.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class ReplayBar : public eng::Behaviour {
    ENG_TYPE(ReplayBar)
public:
    /// How many times the game's speed the rest of a skipped replay runs at.
    static constexpr float kSkipSpeed = 4;

    /// Skips ahead: the rest of the replay runs at kSkipSpeed. Nothing outside a replay.
    void Skip();
    bool Skipping() const { return skipping_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void StopSkipping();

    eng::Ref<eng::SceneObject> badge_;
    eng::Ref<eng::SceneObject> skipBtn_;
    eng::Ref<eng::SceneObject> endPanel_;
    bool skipping_ = false;
};

}  // namespace game
