#pragma once
// ContinuePanel: the relive offer, opened by the in-game window 0.5 s after the
// first failure of a game. For 10 seconds, shown as the draining fill of the
// continue button, the player may continue by watching a rewarded video (the ball
// revives where it failed) or give up (the level restarts); running out of time
// gives up.
//
// Template "UI/Prefab/ContinuePanel": "ContinueBtn" (a button whose image is
// filled) and "abandonBtn". The countdown runs on scaled time.

#include "engine/core/ref.h"
#include "engine/core/scheduler.h"
#include "game/ui/base_view.h"

namespace eng {
class Button;
class Image;
}  // namespace eng

namespace game {

class ContinuePanel : public BaseView {
    ENG_TYPE(ContinuePanel)
public:
    /// Seconds to choose.
    static constexpr float continueTime = 10;

    eng::Ref<eng::Button> continueBtn;
    eng::Ref<eng::Button> abandonBtn;
    /// The continue button's image; its fill is the time left.
    eng::Ref<eng::Image> image;
    /// Seconds left.
    float timeDatla = continueTime;

    /// Gives up: closes the panel and restarts the level through the in-game window.
    void Restart(eng::Button* btn);
    /// The continue button: the rewarded video, then the relive.
    void ContinueOnClick();
    /// Whether the countdown still runs.
    bool IsCounting() const;

    void Awake() override;

private:
    eng::RoutineHandle countdown_;
};

}  // namespace game
