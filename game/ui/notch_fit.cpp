/*
 * Shifts a view's top edge down by the notch offset and fills the gap above its backdrops with
 * coloured strips. The first Apply records the authored top edge and builds the strips; later
 * calls only recompute the offset and resize them. Update compares the screen with the values
 * Apply stored, calls it again on a difference, and copies backdrop colours to the strips.
 */
#include "game/ui/notch_fit.h"

#include <memory>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

namespace {
constexpr float kTallScreenRatio = 2.1f;
constexpr float kNotchHeight = 88;

bool Stretched(const eng::RectTransform* rect) {
    return rect && rect->AnchorMin() == eng::Vec2(0, 0) && rect->AnchorMax() == eng::Vec2(1, 1);
}

// Screen pixels per UI unit of the canvas `view` is drawn in, for the current screen.
float PixelsPerUnit(const eng::Transform* view) {
    eng::Canvas* canvas = view->GetSceneObject()->GetComponentInParent<eng::Canvas>();
    if (canvas) canvas = canvas->RootCanvas();
    if (!canvas) return 1;
    if (auto* scaler = canvas->GetSceneObject()->GetComponent<eng::CanvasScaler>()) {
        // Computed from the current screen size, so the result does not depend on whether the
        // canvas has already updated its own factor.
        const float scale = scaler->ComputeScale(
            eng::Vec2(static_cast<float>(eng::Screen::Width()), static_cast<float>(eng::Screen::Height())));
        if (scale > 0) return scale;
    }
    return canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
}
}  // namespace

float NotchFit::TopOffset(const eng::Transform* view) {
    // Inset times pixel scale gives screen pixels, and the division turns them into UI units: an
    // inset of 40 at pixel scale 3 is 120 pixels, or 80 units at 1.5 pixels per unit.
    if (eng::Screen::HasSafeArea()) return eng::Screen::SafeAreaTop() * eng::Screen::PixelScale() / PixelsPerUnit(view);
    // 1080 x 2400 gives 2.22 and so 88 units; 1080 x 1920 gives 1.78 and so none.
    const float ratio = static_cast<float>(eng::Screen::Height()) / static_cast<float>(eng::Screen::Width());
    return ratio > kTallScreenRatio ? kNotchHeight : 0;
}

void NotchFit::AddBands(eng::Transform* node) {
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        eng::Transform* child = node->GetChild(i);
        // A child that is not stretched is skipped with everything below it.
        if (!Stretched(eng::GetRect(child))) continue;
        if (auto* backdrop = child->GetSceneObject()->GetComponent<eng::Image>()) {
            eng::SceneObject* strip =
                eng::SceneObject::Create("NotchBand", child, std::make_unique<eng::RectTransform>());
            strip->SetLayer(child->GetSceneObject()->Layer());
            strip->GetTransform()->SetAsFirstSibling();
            auto* rect = eng::GetRect(strip->GetTransform());
            // Both anchors lie on the backdrop's top edge, so the strip has no height of its own
            // and the offsets set in Apply are its height.
            rect->SetAnchorMin(eng::Vec2(0, 1));
            rect->SetAnchorMax(eng::Vec2(1, 1));
            rect->SetPivot(eng::Vec2(0.5f, 0));
            auto* band = strip->AddComponent<eng::Image>();
            band->SetColor(backdrop->GetColor());
            band->raycastTarget = backdrop->raycastTarget;
            bands_.push_back({eng::Ref<eng::Image>(backdrop), eng::Ref<eng::Image>(band)});
        }
        // This also visits the strip just added, but its anchors fail Stretched, so a strip never
        // gets a strip.
        AddBands(child);
    }
}

void NotchFit::Apply() {
    eng::Transform* view = GetTransform();
    auto* viewRect = eng::GetRect(view);
    if (!banded_) {
        banded_ = true;
        if (viewRect) authoredTop_ = viewRect->OffsetMax();
        AddBands(view);
    }
    width_ = eng::Screen::Width();
    height_ = eng::Screen::Height();
    inset_ = eng::Screen::SafeAreaTop();
    scale_ = eng::Screen::PixelScale();
    const float offset = TopOffset(view);
    // Subtracted from the authored edge, not the current one, so repeated calls do not add up: an
    // authored 0 with offset 88 stays at -88.
    if (viewRect) viewRect->SetOffsetMax(authoredTop_ - eng::Vec2(0, offset));
    for (const Band& b : bands_) {
        if (!b.band) continue;
        auto* rect = eng::GetRect(b.band.Get());
        rect->SetOffsetMin(eng::Vec2(0, 0));
        rect->SetOffsetMax(eng::Vec2(0, offset));
        b.band->GetSceneObject()->SetActive(offset > 0);
    }
}

void NotchFit::Update() {
    if (eng::Screen::Width() != width_ || eng::Screen::Height() != height_ || eng::Screen::SafeAreaTop() != inset_ ||
        eng::Screen::PixelScale() != scale_) {
        Apply();
    }
    for (const Band& b : bands_) {
        // Copied each frame so that a backdrop fading in or out takes its strip along.
        if (b.band && b.backdrop) b.band->SetColor(b.backdrop->GetColor());
    }
}

eng::Image* NotchFit::BandOf(const eng::Image* backdrop) const {
    for (const Band& b : bands_) {
        if (b.backdrop.Get() == backdrop) return b.band.Get();
    }
    return nullptr;
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::NotchFit)
