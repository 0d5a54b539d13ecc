#pragma once
// BaseView: the base of every screen of the game (the in-game window, the skin
// shop, the toasts, the editor's windows). A view sits on the root of a UI
// template "UI/Prefab/<ClassName>" and is opened, found and closed through the
// window manager (UIManager), which keeps the list of the views it opened.
//
// Life of a view: cloned under its parent, "@" labels localised, added to the
// manager's list, Init(args), its first frame (Start), used, Close() or
// DelayClose() (or its parent is destroyed), OnDestroy, gone from the list.
// Subclasses that override Start replace the base first-frame step; those that
// override OnDestroy must call BaseView::OnDestroy so the view leaves the list.

#include <any>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "game/ui/utils.h"

namespace game {

/// The arguments handed from OpenWindow to Init, in the caller's order.
using ViewArgs = std::vector<std::any>;

class BaseView : public eng::Behaviour {
    ENG_TYPE(BaseView)
public:
    /// Run when the view closes (Close or DelayClose); may be empty. Runs at most
    /// once per view.
    std::function<void()> CloseCallBack;

    /// Receives the arguments given to OpenWindow, after the creation step and
    /// before the first frame. Does nothing here.
    virtual void Init(const ViewArgs& args) {}
    /// Runs CloseCallBack, then destroys the view's scene object (end of frame).
    virtual void Close();
    /// Runs CloseCallBack, leaves the manager's list at once and destroys the
    /// scene object after `delayTime` seconds of game time.
    virtual void DelayClose(float delayTime = 1.0f);

    /// The back key (Escape, a phone's back button) while this view is the top
    /// one: true when the view handled it (closed itself, say). Views that stay
    /// (the in-game window) keep this default and answer false.
    virtual bool OnBack() { return false; }

    /// Clears a notch: lowers the view's top edge by the platform's top safe-area
    /// inset, or where none is reported by 88 UI units on tall screens (height /
    /// width above 2.1); the right edge stays on its anchor. Kept up to date on
    /// rotation and resizing, with the view's backdrops still covering the screen
    /// (NotchFit).
    void OpeniPhoneX();

    /// The view's first frame: shows the window root's "fang" child when this
    /// view carries its own canvas, hides it otherwise.
    void Start() override;
    /// Leaves the manager's list (never creates the UI root).
    void OnDestroy() override;

private:
    void RunCloseCallBack();
    bool closed_ = false;
};

}  // namespace game
