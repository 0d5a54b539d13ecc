#pragma once
// TipGuide: the first-encounter tips, one card at a time, each shown once in a
// player's life: "Pin" (press while the ball flies to pin it again, on the first
// flight of level 1), "Glass" and "Boxes" (before the first pull of the first
// level holding them), "Finish" (the first time a burst box brings the finish
// down). FirstTips decides when; this view only shows a part.
//
// Unlike the fever guide a tip never blocks play: nothing on it takes touches but
// its "Skip" button, which stands well away from the ball, so a press meant for
// the ball reaches it whether a tip shows or not.
//
// Template "UI/Prefab/TipGuide": one inactive child per tip, named as above, each
// holding a "Skip" button.

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/ui/base_view.h"

namespace game {

enum class Tip { Pin, Glass, Boxes, Finish };

class TipGuide : public BaseView {
    ENG_TYPE(TipGuide)
public:
    /// The part's node name in the template ("Pin", "Glass", "Boxes", "Finish").
    static const char* PartName(Tip tip);
    /// The settings-store key of the tip: 1 or absent while due, 0 once shown.
    static const char* StoreKey(Tip tip);

    /// Shows `tip`'s part and hides the others.
    void Show(Tip tip);
    Tip Shown() const { return shown_; }

    void Awake() override;

private:
    Tip shown_ = Tip::Pin;
};

}  // namespace game
