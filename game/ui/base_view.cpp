/*
 * Carries a view through closing. Both ways of closing tell the owner first and then destroy the
 * scene object, and OnDestroy takes the view off the manager's list, which also covers a view
 * destroyed with its parent. The manager may be gone by then, so its lookups accept null.
 */
#include "game/ui/base_view.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/notch_fit.h"
#include "game/ui/ui_manager.h"

namespace game {

void BaseView::RunCloseCallBack() {
    // A view closed twice (Close after DelayClose, or two Close calls in one
    // frame) tells its owner once.
    if (closed_) return;
    // Set before the callback runs, so a callback that closes this view again returns above
    // instead of recursing.
    closed_ = true;
    if (CloseCallBack) {
        auto callback = CloseCallBack;
        callback();
    }
}

void BaseView::Close() {
    RunCloseCallBack();
    eng::Destroy(GetSceneObject());
}

void BaseView::DelayClose(float delayTime) {
    RunCloseCallBack();
    // The object lives on for delayTime, so without this the view would stay listed until
    // OnDestroy.
    if (UIManager* manager = UIManager::GetInst(true)) manager->RemoveView(this);
    eng::Destroy(GetSceneObject(), delayTime);
}

void BaseView::OpeniPhoneX() {
    NotchFit* fit = GetSceneObject()->GetComponent<NotchFit>();
    if (!fit) fit = GetSceneObject()->AddComponent<NotchFit>();
    fit->Apply();
}

void BaseView::Start() {
    UIManager* manager = UIManager::GetInst(true);
    if (!manager || !manager->windowRoot) return;
    eng::Transform* fang = manager->windowRoot->Find("fang");
    if (fang) fang->GetSceneObject()->SetActive(GetSceneObject()->GetComponent<eng::Canvas>() != nullptr);
}

void BaseView::OnDestroy() {
    if (UIManager* manager = UIManager::GetInst(true)) manager->RemoveView(this);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::BaseView)
