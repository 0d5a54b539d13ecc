/*
 * Finds the parts of a skin cell, fills them from a table row, draws the skin's model as the icon
 * and turns a tap into the skin in use. Awake collects the references that Init and the later
 * calls work on, so it has to run first. Ownership and the choice are read from UserData and not
 * stored here. ChangeSelect and Unlock change only what the cell shows, so their callers record
 * the facts; both also ask for a new icon picture.
 */
#include "game/progress/skin_item.h"

#include <string>

#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/render_texture.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "game/progress/skin_panel.h"
#include "game/progress/user_data.h"
#include "game/shell/data/game_layers.h"
#include "game/ui/render_tex_manager.h"
#include "game/ui/render_weapon_view.h"
#include "game/ui/static_utils.h"
#include "game/ui/ui_manager.h"
#include "game/ui/utils.h"

namespace game {

namespace {
// "LockBg" stands first and "Icon" second in a locked cell: the frame goes right
// above them, under the lock.
constexpr int kFrameIndexOverLockBg = 2;

void SetVisible(eng::Transform* t, bool visible) {
    if (t) t->GetSceneObject()->SetActive(visible);
}
bool IsVisible(eng::Transform* t) { return t && t->GetSceneObject()->ActiveSelf(); }
}  // namespace

void SkinItem::Awake() {
    eng::Transform* t = GetTransform();
    iconImg = Utils::Find<eng::RawImage>(t, "Icon");
    selectBtn = Utils::Find<eng::Button>(t, "Icon");
    lockBg = t->Find("LockBg");
    selectTrans = t->Find("Select");
    lockBtn = Utils::Find<eng::Button>(t, "Lock");
    if (!iconImg || !selectBtn || !lockBg || !selectTrans || !lockBtn) {
        eng::Log::Error("SkinItem: the cell " + Name() +
                        " lacks \"Icon\" (raw image and button), \"LockBg\", \"Select\" or \"Lock\" (button)");
    }
}

void SkinItem::Init(const SkinsConfig& row) {
    skin = &row;
    UpdateState();
    if (eng::Button* button = selectBtn.Get()) {
        eng::Ref<SkinItem> self(this);
        button->onClick.AddListener([self] {
            if (self) self->OnIconClick();
        });
    }
    // The icon always shows colour 0, whatever colour is in use.
    const std::string modelPath = row.modePath + "1";
    eng::SceneObject* model = eng::Resources::Get().LoadPrefab(modelPath);
    // The state is shown and the button bound by now, so a missing model costs the cell only its
    // picture.
    if (!model) {
        eng::Log::Error("SkinItem: no ball model " + modelPath + " for the icon of skin " + row.key);
        return;
    }
    eng::SceneObject* clone = eng::Instantiate(model);
    StaticUtils::SetLayerIncludeChild(clone, kPreviewLayer);
    if (RenderTexManager* manager = RenderTexManager::GetInstance()) {
        manager->InitForView(clone, iconImg.Get(), eng::Vec3(0), kIconCameraSize);
        // The model stands still: its picture is drawn once, and again when the
        // cell changes (RedrawIcon), not on every frame the shop is open.
        if (RenderWeaponView* view = IconView()) view->DrawOnlyOnChange();
    } else {
        // Without a manager no rig takes the clone over, and it would stay behind in the scene.
        eng::Destroy(clone);
    }
}

void SkinItem::UpdateState() {
    if (!skin) return;
    // The skin in use is shown as unlocked without asking whether it is owned.
    if (UserData::UsedSkinKey() == skin->key) {
        SetVisible(selectTrans.Get(), true);
        SetVisible(lockBtn ? lockBtn->GetTransform() : nullptr, false);
        SetVisible(lockBg.Get(), false);
        return;
    }
    SetVisible(selectTrans.Get(), false);
    const bool locked = !UserData::IsOwnGoods(skin->key);
    SetVisible(lockBtn ? lockBtn->GetTransform() : nullptr, locked);
    SetVisible(lockBg.Get(), locked);
}

RenderWeaponView* SkinItem::IconView() const {
    eng::RawImage* image = iconImg.Get();
    return image ? image->GetSceneObject()->GetComponent<RenderWeaponView>() : nullptr;
}

void SkinItem::RedrawIcon() {
    if (RenderWeaponView* view = IconView()) view->Redraw();
}

void SkinItem::ChangeSelect(bool active) {
    RedrawIcon();
    eng::Transform* frame = selectTrans.Get();
    if (!frame) return;
    SetVisible(frame, active);
    // With the children Select, LockBg, Icon, Lock, moving the frame to index 2 gives LockBg,
    // Icon, Select, Lock.
    if (IsVisible(lockBg.Get())) frame->SetSiblingIndex(kFrameIndexOverLockBg);
    else frame->SetAsFirstSibling();
}

// Leaves the frame as visible as it was and only moves it back under the icon, since the locked
// background no longer hides it there.
void SkinItem::Unlock() {
    RedrawIcon();
    SetVisible(lockBtn ? lockBtn->GetTransform() : nullptr, false);
    SetVisible(lockBg.Get(), false);
    if (eng::Transform* frame = selectTrans.Get()) frame->SetAsFirstSibling();
}

void SkinItem::OnIconClick() {
    if (!skin) return;
    // The key is written before Select, because Select rebuilds the preview from the skin UserData
    // names. Select takes the frame off the previous cell but does not put it on this one, hence
    // the ChangeSelect below.
    UserData::SetUsedSkinKey(skin->key);
    UIManager* manager = UIManager::GetInst(true);
    if (SkinPanel* shop = manager ? manager->GetOpenWindow<SkinPanel>() : nullptr) shop->Select(this);
    ChangeSelect(true);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::SkinItem)
