/*
 * Closes views and keeps the window manager's list in step. Both ways of closing notify the owner
 * first, then destroy the scene object. Close leaves the list entry to OnDestroy, while DelayClose
 * drops it before the delay starts.
 */
#include "game/ui/base_view.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_manager.h"

namespace game {

namespace {
constexpr float kTallScreenRatio = 2.1f;
constexpr float kNotchHeight = 88;
}  // namespace

void BaseView::RunCloseCallBack() {
    // A view closed twice (Close after DelayClose, or two Close calls in one
    // frame) tells its owner once.
    if (closed_) return;
    // Set before the call, so a callback that closes this view again returns early.
    closed_ = true;
    if (CloseCallBack) {
        // Runs a copy, so the callback may replace or clear CloseCallBack while it is executing.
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
    if (UIManager* manager = UIManager::GetInst(true)) manager->RemoveView(this);
    eng::Destroy(GetSceneObject(), delayTime);
}

void BaseView::OpeniPhoneX() {
    const float ratio = static_cast<float>(eng::Screen::Height()) / static_cast<float>(eng::Screen::Width());
    // 1080 by 2340 gives about 2.17 and gets the inset; 1080 by 1920 gives 1.78 and is left alone.
    if (ratio <= kTallScreenRatio) return;
    if (auto* rect = eng::GetRect(this)) rect->SetOffsetMax(eng::Vec2(0, -kNotchHeight));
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
