// Where an input script's tap presses: the screen centre of a node inside an open
// view, found by the view's class name.

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/replay/input_script.h"
#include "game/ui/base_view.h"
#include "game/ui/ui_manager.h"

namespace game {

// The part before the first '/' picks the view, the rest a node under it:
// "GameUI/GameOver/Success" gives class "GameUI" and inside "GameOver/Success". With no slash,
// substr(0, npos) takes the whole path and inside stays empty, so the view's own node is pressed.
// screen is written only on success.
bool ResolveTapTarget(std::string_view path, eng::Vec2& screen, std::string& error) {
    const size_t slash = path.find('/');
    const std::string viewClass(path.substr(0, slash));
    const std::string inside = slash == std::string_view::npos ? "" : std::string(path.substr(slash + 1));
    UIManager* manager = UIManager::Inst.Get();
    if (!manager || !manager->windowRoot) {
        error = "there is no window manager";
        return false;
    }
    std::vector<BaseView*> views;
    manager->windowRoot->GetSceneObject()->GetComponentsInChildren<BaseView>(views, true);
    BaseView* view = nullptr;
    bool inactiveView = false;
    for (BaseView* v : views) {
        // Views being destroyed are passed over even when their class matches, so a tap cannot
        // land on a window that is going away.
        if (v->GetSceneObject()->IsDestroying() || viewClass != v->TypeName()) continue;
        if (!v->GetSceneObject()->ActiveInHierarchy()) {
            // Remembered only for the message: a view that exists but is hidden is reported
            // differently from one that is not open.
            inactiveView = true;
            continue;
        }
        view = v;  // the last one, as FindWindow picks
    }
    if (!view) {
        error = inactiveView ? "the view " + viewClass + " is not active" : "no open view " + viewClass;
        return false;
    }
    eng::Transform* node = inside.empty() ? view->GetTransform() : view->GetTransform()->Find(inside);
    if (!node) {
        error = "no node \"" + inside + "\" in " + viewClass;
        return false;
    }
    if (!node->GetSceneObject()->ActiveInHierarchy()) {
        error = "the node is not active";
        return false;
    }
    auto* rect = dynamic_cast<eng::RectTransform*>(node);
    if (!rect) {
        error = "the node is no UI element";
        return false;
    }
    // The canvases have to be updated before Rect() is read, because the press point is worked out
    // once, from the layout as it stands here.
    eng::Canvas::ForceUpdateCanvases();
    screen = eng::LocalPointToScreenPoint(rect, rect->Rect().Center());
    return true;
}

}  // namespace game
