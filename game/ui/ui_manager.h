#pragma once
// UIManager: the window manager. One persistent UI root (the template
// "UI/Prefab/UIRoot", kept across scene loads) carries this component and owns
// the node under which every view lives. The manager opens views by class from
// their templates, keeps the list of the views it opened, finds and closes
// them, fades the screen to black and back, hands out the grey UI material,
// and holds the UI camera and the screen-wide pointer relay (TouchEvent)
// through which the player's touches reach the ball.
//
// Template contract (paths relative to the root): "UICamera" with a camera,
// "#UpLayer/WindowRoot" (parent of the views), "#UpLayer/Transition" (a
// full-screen image, inactive at rest) and a full-screen touch area whose
// UiPointerEvent the template assigns to TouchEvent.
//
// Main thread only. Views are returned as raw pointers valid for the current
// call; keep Refs across frames.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world_slot.h"
#include "game/ui/base_view.h"

namespace eng {
class Camera;
class Image;
class Material;
}  // namespace eng

namespace game {

class UiPointerEvent;

class UIManager : public eng::Behaviour {
    ENG_TYPE(UIManager)
public:
    static constexpr const char* kRootTemplatePath = "UI/Prefab/UIRoot";
    static constexpr const char* kViewTemplateFolder = "UI/Prefab/";
    static constexpr const char* kGrayMaterialPath = "Materials/UIGray";

    /// The live manager; set when the component is created.
    static inline eng::WorldRef<UIManager> Inst;

    /// The camera of the root's child "UICamera".
    eng::Ref<eng::Camera> m_UICamera;
    /// "#UpLayer/WindowRoot": the parent of every view.
    eng::Ref<eng::Transform> windowRoot;
    /// Views opened through OpenWindow, in order of opening.
    std::vector<eng::Ref<BaseView>> viewList;
    /// The screen-wide touch relay; assigned in the template.
    eng::Ref<UiPointerEvent> TouchEvent;
    /// "#UpLayer/Transition": the full-screen cover of ShowBlack.
    eng::Ref<eng::Image> transitionImage;

    /// The live manager. Without one, clones the UI root template and returns its
    /// manager, unless `isDestroying`: destruction steps pass true so that tearing
    /// views down never creates the UI root again (they may get null).
    static UIManager* GetInst(bool isDestroying = false);

    /// Opens view class T under the window root.
    template <class T>
    T* OpenWindow(ViewArgs args = {}) {
        return OpenWindow<T>(windowRoot.Get(), std::move(args));
    }
    /// Opens view class T under `parent`: clones "UI/Prefab/<T>" keeping its local
    /// placement, localises its "@" labels, appends the view to viewList and runs
    /// Init(args). Null (logged) when the template or its T component is missing.
    template <class T>
    T* OpenWindow(eng::Transform* parent, ViewArgs args = {}) {
        static_assert(std::is_base_of_v<BaseView, T>, "views derive from BaseView");
        return static_cast<T*>(OpenView(T::kTypeName, parent, std::move(args),
                                        [](eng::SceneObject* o) -> BaseView* { return o->GetComponent<T>(); }));
    }

    /// Opens the view class named `className` (its template "UI/Prefab/<className>"
    /// with a view of that class on its root) under the window root, for views
    /// whose class this code does not know. Null (logged) when the template or
    /// its view is missing.
    BaseView* OpenWindowNamed(std::string_view className, ViewArgs args = {});

    /// The earliest opened live view whose exact class is T; else, with
    /// `canOpenNew`, a newly opened one; else the first direct child of the window
    /// root, in sibling order, that is active itself and whose view is a T
    /// (subclasses included). Null when none.
    template <class T>
    T* GetOpenWindow(bool canOpenNew = false) {
        if (BaseView* v = FirstListed(typeid(T))) return static_cast<T*>(v);
        if (canOpenNew) return OpenWindow<T>();
        if (!windowRoot) return nullptr;
        for (eng::Transform* child : windowRoot->Children()) {
            eng::SceneObject* o = child->GetSceneObject();
            if (!o->ActiveSelf() || o->IsDestroying()) continue;
            if (T* t = dynamic_cast<T*>(o->GetComponent<BaseView>())) return t;
        }
        return nullptr;
    }

    /// The last view that is a T (subclasses included) among the active views in
    /// the window root's subtree, in depth-first order; null when none. Never
    /// opens a window.
    template <class T>
    T* FindWindow() {
        CollectActiveViews(scratch_);
        for (size_t i = scratch_.size(); i-- > 0;) {
            if (T* t = dynamic_cast<T*>(scratch_[i])) return t;
        }
        return nullptr;
    }

    /// Closes (the virtual Close) the earliest opened live view whose exact class
    /// is T; false when there is none.
    template <class T>
    bool CloseOpenedWindow() {
        BaseView* v = FirstListed(typeid(T));
        if (!v) return false;
        v->Close();
        return true;
    }

    /// Closes every listed view, the last opened first.
    void CloseAllWindow();
    /// Removes `view` from viewList (no effect when absent).
    void RemoveView(BaseView* view);

    /// Full-screen fade on real time: the cover fades in over 0.35 s with the game
    /// paused (time scale 0); then the time scale is back to 1 and `call` runs; 0.2 s
    /// later the cover fades out over 0.25 s (`startCall` as it starts,
    /// `transEndCall` when it ends, then the cover hides). Any call may be empty.
    void ShowBlack(std::function<void()> call, std::function<void()> startCall = {},
                   std::function<void()> transEndCall = {});

    /// "Materials/UIGray", loaded on first use and kept; null (logged) when missing.
    static eng::Material* UIGrayMat();

    void Reflect(eng::Reflector& r) override;
    void Awake() override;

private:
    BaseView* OpenView(std::string_view className, eng::Transform* parent, ViewArgs args,
                       const std::function<BaseView*(eng::SceneObject*)>& pick);
    BaseView* FirstListed(const std::type_info& type);
    void CollectActiveViews(std::vector<BaseView*>& out);

    static inline eng::WorldRef<eng::Material> _UIGrayMat;
    std::vector<BaseView*> scratch_;
};

}  // namespace game
