/*
 * Opens views by cloning their templates, keeps track of them and runs the fade to black. GetInst
 * returns the live component or clones the UI root, whose Awake sets Inst and finds the nodes that
 * the other methods use. OpenWindow and OpenWindowNamed both end in OpenView and differ in the
 * pick function that finds the view on the clone. The entries of viewList are Refs, so a view
 * destroyed elsewhere reads as null and is skipped.
 */
#include "game/ui/ui_manager.h"

#include <algorithm>
#include <string>

#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/static_utils.h"
#include "game/ui/touch_relay.h"
#include "game/ui/ui_pointer_event.h"

namespace game {

namespace {

constexpr float kFadeInSeconds = 0.35f;
constexpr float kFadeOutDelay = 0.2f;
constexpr float kFadeOutSeconds = 0.25f;

/// Every text label of a freshly cloned view whose node name is a localisation key.
void LocaliseLabels(eng::SceneObject* view) {
    std::vector<eng::Text*> labels;
    // The true argument takes in inactive labels as well, so panels that start hidden are already
    // localised when they are shown.
    view->GetComponentsInChildren<eng::Text>(labels, true);
    for (eng::Text* label : labels) {
        const std::string& name = label->GetSceneObject()->Name();
        // The whole node name is the key, "@" included: a label named "@Start" is looked up as
        // "@Start", while one named "Title" keeps its template text.
        if (!name.empty() && name.front() == '@') StaticUtils::SetString(*label, name);
    }
}

}  // namespace

void UIManager::Reflect(eng::Reflector& r) {
    Behaviour::Reflect(r);
    // The template assigns this one reference; the camera, window root and cover are found by path
    // in Awake instead.
    r.Field("TouchEvent", TouchEvent);
}

void UIManager::Awake() {
    // Set before anything else, because GetInst tests Inst after cloning to learn whether this
    // method ran.
    Inst = this;
    eng::Transform* t = GetTransform();
    windowRoot = t->Find("#UpLayer/WindowRoot");
    m_UICamera = Utils::Find<eng::Camera>(t, "UICamera");
    transitionImage = Utils::Find<eng::Image>(t, "#UpLayer/Transition");
    if (!windowRoot) {
        eng::Log::Error("UIManager: \"#UpLayer/WindowRoot\" is missing under " + Name() +
                        "; views open under it instead");
        windowRoot = t;
    }
    if (!m_UICamera) eng::Log::Warning("UIManager: no camera at \"UICamera\" under " + Name());
    if (!transitionImage) eng::Log::Warning("UIManager: no image at \"#UpLayer/Transition\" under " + Name());
    if (!t->Parent()) GetSceneObject()->MarkDontDestroyOnLoad();
    if (TouchEvent) TouchRelay::Register(TouchEvent->GetSceneObject());
    else eng::Log::Warning("UIManager: the template assigns no TouchEvent relay");
}

UIManager* UIManager::GetInst(bool isDestroying) {
    if (UIManager* live = Inst.Get()) return live;
    if (isDestroying || !eng::World::Current()) return nullptr;
    eng::SceneObject* root = nullptr;
    if (eng::SceneObject* tmpl = eng::Resources::Get().LoadPrefab(kRootTemplatePath)) root = eng::Instantiate(tmpl);
    const bool fromTemplate = root != nullptr;
    if (!root) {
        eng::Log::Error(std::string("UIManager: the UI root template ") + kRootTemplatePath +
                        " is missing; using an empty root");
        root = eng::SceneObject::Create("UIRoot");
    }
    // A sound template has set Inst through Awake by now. If not, activation comes first, since it
    // lets a dormant manager on the root wake up; a component is added only when the root has
    // none, which avoids a second manager.
    if (!Inst) {
        // A damaged template: an inactive root, or none of this component on it.
        root->SetActive(true);
        if (!root->GetComponent<UIManager>()) {
            // For the empty fallback root the missing template was already logged, so this error
            // is kept for a template that did load.
            if (fromTemplate)
                eng::Log::Error(std::string("UIManager: ") + kRootTemplatePath + " has no UIManager on its root");
            root->AddComponent<UIManager>();
        }
    }
    return Inst.Get();
}

BaseView* UIManager::OpenView(std::string_view className, eng::Transform* parent, ViewArgs args,
                              const std::function<BaseView*(eng::SceneObject*)>& pick) {
    const std::string path = std::string(kViewTemplateFolder) + std::string(className);
    eng::SceneObject* tmpl = eng::Resources::Get().LoadPrefab(path);
    if (!tmpl) {
        eng::Log::Error("UIManager: the view template " + path + " is missing");
        return nullptr;
    }
    eng::SceneObject* clone = eng::Instantiate(tmpl, parent, false);
    if (!clone) {
        eng::Log::Error("UIManager: the view template " + path + " could not be cloned");
        return nullptr;
    }
    // Runs before Init, so that texts Init writes into the labels are not overwritten by the
    // localised ones.
    LocaliseLabels(clone);
    BaseView* view = pick(clone);
    if (!view) {
        eng::Log::Error("UIManager: the template " + path + " has no " + std::string(className) + " on its root");
        // The clone is not in viewList yet and the caller gets null, so nothing else would remove
        // it.
        eng::Destroy(clone);
        return nullptr;
    }
    // Listed before Init, so Init can already find or close this view through the manager. Init
    // may also destroy it; the Ref then turns null and the caller gets null instead of a dangling
    // pointer.
    viewList.emplace_back(view);
    eng::Ref<BaseView> alive(view);
    view->Init(args);
    return alive.Get();
}

BaseView* UIManager::OpenWindowNamed(std::string_view className, ViewArgs args) {
    const std::string wanted(className);
    return OpenView(className, windowRoot.Get(), std::move(args), [&wanted](eng::SceneObject* o) -> BaseView* {
        // The class is known only by name here, so the components are walked in order and the
        // first view whose TypeName equals the wanted name is taken.
        for (auto& c : o->Components()) {
            auto* view = dynamic_cast<BaseView*>(c.get());
            if (view && wanted == view->TypeName()) return view;
        }
        return nullptr;
    });
}

BaseView* UIManager::FirstListed(const std::type_info& type) {
    for (const eng::Ref<BaseView>& ref : viewList) {
        BaseView* v = ref.Get();
        // A view being destroyed (closed this frame) no longer counts as open.
        if (!v || v->IsDestroying() || v->GetSceneObject()->IsDestroying()) continue;
        // Dereferencing gives the dynamic type, so an object of a subclass does not match its base
        // class.
        if (typeid(*v) == type) return v;
    }
    return nullptr;
}

void UIManager::CollectActiveViews(std::vector<BaseView*>& out) {
    // FindWindow passes the shared scratch_ vector, so each call replaces the last result;
    // clearing before the root check leaves no stale pointers when there is no window root.
    out.clear();
    if (!windowRoot) return;
    windowRoot->GetSceneObject()->GetComponentsInChildren<BaseView>(out, false);
    std::erase_if(out, [](BaseView* v) { return v->GetSceneObject()->IsDestroying(); });
}

void UIManager::CloseAllWindow() {
    // Works on a copy, since closing a view may change viewList during the loop. The copies are
    // Refs, so a view that goes along with another one reads as null and is skipped. Three views
    // are visited as 2, 1, 0, and an empty list ends at the first test.
    std::vector<eng::Ref<BaseView>> views = viewList;
    for (size_t i = views.size(); i-- > 0;) {
        if (BaseView* v = views[i].Get()) v->Close();
    }
}

void UIManager::RemoveView(BaseView* view) {
    // Also sweeps out entries whose view is already gone, so dead Refs do not pile up.
    std::erase_if(viewList, [view](const eng::Ref<BaseView>& ref) { return !ref || ref.Get() == view; });
}

void UIManager::ShowBlack(std::function<void()> call, std::function<void()> startCall,
                          std::function<void()> transEndCall) {
    // In real time from the call: `call` runs at 0.35 s, `startCall` at 0.35 + 0.2 = 0.55 s, and
    // `transEndCall` at 0.55 + 0.25 = 0.8 s, give or take a frame.
    eng::Image* image = transitionImage.Get();
    if (!image) {
        // Without a cover the steps still run, in order, and the game is never left paused.
        eng::Log::Warning("UIManager: ShowBlack without a transition image");
        if (call) call();
        if (startCall) startCall();
        if (transEndCall) transEndCall();
        return;
    }
    eng::Ref<eng::Image> cover(image);
    auto getAlpha = [cover] { return cover ? cover->color.a : 0.0f; };
    auto setAlpha = [cover](float a) {
        if (cover) cover->color.a = a;
    };
    image->GetSceneObject()->SetActive(true);
    // With game time stopped, a tween on scaled time would never advance, which is why both fades
    // are set to unscaled.
    eng::Time::SetTimeScale(0);
    // No tween target: a tween ends silently with its target, and the game must
    // never stay paused, even if the cover goes mid-fade.
    eng::Tween::To(nullptr, getAlpha, setAlpha, 1.0f, kFadeInSeconds)
        .SetUnscaled()
        .OnComplete([cover, getAlpha, setAlpha, call = std::move(call), startCall = std::move(startCall),
                     transEndCall = std::move(transEndCall)] {
            // Time runs again before `call`, so a time scale that `call` sets itself stays in
            // force.
            eng::Time::SetTimeScale(1);
            if (call) call();
            eng::Tween::To(nullptr, getAlpha, setAlpha, 0.0f, kFadeOutSeconds)
                .SetDelay(kFadeOutDelay)
                .SetUnscaled()
                .OnStart([startCall] {
                    if (startCall) startCall();
                })
                .OnComplete([cover, transEndCall] {
                    if (transEndCall) transEndCall();
                    if (cover) cover->GetSceneObject()->SetActive(false);
                });
        });
}

eng::Material* UIManager::UIGrayMat() {
    // A failed load leaves the reference empty, so the next call tries, and logs, again.
    if (!_UIGrayMat && eng::World::Current()) {
        eng::Object* found = eng::Resources::Get().LoadAny(
            kGrayMaterialPath, [](eng::Object* o) { return dynamic_cast<eng::Material*>(o) != nullptr; });
        _UIGrayMat.Reset(dynamic_cast<eng::Material*>(found));
        if (!_UIGrayMat) eng::Log::Error(std::string("UIManager: the material ") + kGrayMaterialPath + " is missing");
    }
    return _UIGrayMat.Get();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::UIManager)
