#pragma once
// GuideUI: the tutorial overlay, with two parts. The shot guide ("Shot") shows on
// the very first level until the player's first launch; the fever guide ("Fever",
// carrying a button) points at the in-game fever button the first time it is
// offered while free fevers remain. Flags: "FirstGuideShot" (through UserData) and
// "GuideFever" (1 or absent: the fever guide is still due; 0: completed).
//
// Neither part holds play: both let touches through to the ball. The fever part
// dims the screen and lifts the fever button above itself (a canvas of its own
// with sorting order 100), so one tap on it grants the fever and completes the
// guide; a pull instead launches the ball and takes the guide away, still due.

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/ui/base_view.h"

namespace eng {
class Button;
class Canvas;
}  // namespace eng

namespace game {

class GuideUI : public BaseView {
    ENG_TYPE(GuideUI)
public:
    static constexpr const char* kGuideFeverKey = "GuideFever";
    /// Sorting order of the canvas that lifts the fever button above the overlay.
    static constexpr int kLiftedSortingOrder = 100;

    eng::Ref<eng::SceneObject> shot;
    eng::Ref<eng::SceneObject> fever;
    /// The in-game fever button the fever guide points at, or none.
    eng::Ref<eng::Button> feverBtn;

    /// On the in-game window's first frame: the shot guide on level 1 while it is due.
    static void Guide();
    /// At the first launch of each attempt: ends the shot guide for good.
    static void CloseGuide();
    /// Whenever the fever button is shown: the fever guide, when due.
    static void GuideFever(eng::Button* feverBtn);
    /// A launch with the fever guide open: the guide goes without being completed
    /// ("GuideFever" stays due). Nothing when no fever guide shows.
    static void LeaveFeverGuide();

    void ShowFeverGuide();
    /// The base close, then the completion action leaves the fever button.
    void Close() override;

    void Awake() override;

private:
    /// Completes the fever guide: the flag to 0, the lift removed, the guide closed.
    void CompleteFeverGuide();

    eng::Ref<eng::Canvas> addedCanvas_;
    eng::Ref<eng::Button> feverPartBtn_;
    uint64_t feverBtnCall_ = 0;
    uint64_t feverPartCall_ = 0;
};

}  // namespace game
