#pragma once
// NotchFit: keeps a view clear of a phone's notch, added to the view by
// BaseView::OpeniPhoneX. It lowers the view's top edge by the notch offset and
// applies it again whenever the screen's size or the platform's safe-area
// inset changes (a rotation, a resized browser window), so a view opened in
// landscape is right once the phone is upright again.
//
// The offset, in the view's UI units: where the platform reports a top
// safe-area inset (a browser's env(safe-area-inset-top)), that inset; otherwise
// 88 units on screens more than 2.1 times as tall as wide, else none.
//
// Lowering a view moves its full-screen backdrops (stretched images under the
// view, through stretched parents) with it, which would leave an undimmed band
// above them. Each backdrop gets a band of its own colour filling the gap above
// it, drawn before its children, so a dim still covers the whole screen.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace eng {
class Image;
class Transform;
}  // namespace eng

namespace game {

class NotchFit : public eng::Behaviour {
    ENG_TYPE(NotchFit)
public:
    /// Height of the strip kept clear at the top of `view`'s screen, in its UI units.
    static float TopOffset(const eng::Transform* view);

    /// Lowers the view for the current screen now (the first call also adds the bands).
    void Apply();
    /// Applies again when the screen changed; keeps the bands in their backdrop's colour.
    void Update() override;

    /// The band above a backdrop, or null (tests).
    eng::Image* BandOf(const eng::Image* backdrop) const;

private:
    struct Band {
        eng::Ref<eng::Image> backdrop;
        eng::Ref<eng::Image> band;
    };
    void AddBands(eng::Transform* node);

    std::vector<Band> bands_;
    bool banded_ = false;
    eng::Vec2 authoredTop_{0, 0};
    int width_ = 0;
    int height_ = 0;
    float inset_ = 0;
    float scale_ = 0;
};

}  // namespace game
