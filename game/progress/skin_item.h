#pragma once
// SkinItem: one cell of the skin shop. Its icon is the skin's ball model in
// colour 0, rendered live through a preview rig; a frame marks the skin in use
// (or the cell the lottery's highlight stands on), and a lock with a dark
// background covers the skins not owned.
//
// Cell contract (children of the cell's root): "Icon" (a raw image with a
// button: tapping it selects the skin), "Select" (the frame), "Lock" (a button
// with no action that covers the icon, so a locked cell ignores taps) and
// "LockBg" (the locked background). Main thread only.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/shell/data/skins_config.h"

namespace eng {
class Button;
class RawImage;
}  // namespace eng

namespace game {

class RenderWeaponView;

class SkinItem : public eng::Behaviour {
    ENG_TYPE(SkinItem)
public:
    /// Orthographic size of the icon's preview camera: frames a ball of diameter 1.
    static constexpr float kIconCameraSize = 1.0f;

    /// The cell's skin (a row of the skin table, which lives for the whole run).
    const SkinsConfig* skin = nullptr;
    /// "Icon": the rendered model.
    eng::Ref<eng::RawImage> iconImg;
    /// The button on "Icon": selects the skin.
    eng::Ref<eng::Button> selectBtn;
    /// "Select": the selection frame.
    eng::Ref<eng::Transform> selectTrans;
    /// "Lock": the lock overlay; it has no action.
    eng::Ref<eng::Button> lockBtn;
    /// "LockBg": the locked background.
    eng::Ref<eng::Transform> lockBg;

    /// Stores the row, shows its state, binds the icon button and renders the
    /// skin's colour-0 model (on the preview layer) into the icon.
    void Init(const SkinsConfig& row);
    /// Frame on for the skin in use; lock and locked background on for a skin
    /// not owned.
    void UpdateState();
    /// Shows or hides the frame; it stands above the locked background (sibling 2)
    /// when that shows, else first, under everything else of the cell.
    void ChangeSelect(bool active);
    /// Hides the lock and the locked background; the frame goes first.
    void Unlock();

    void Awake() override;

private:
    void OnIconClick();
    /// The preview view on the icon image (null before Init or without a manager).
    RenderWeaponView* IconView() const;
    void RedrawIcon();
};

}  // namespace game
