/*
 * Builds camera rigs that show models inside UI images. Each rig is cloned from a template, or
 * made in code without one, numbered, and parented under a single manager object. The public entry
 * points differ in how they set the rig's camera, then add a RenderWeaponView to the image and
 * hand it the rig and its number. AddNullPos takes numbers back for later rigs.
 */
#include "game/ui/render_tex_manager.h"

#include <optional>
#include <string>

#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/image.h"
#include "game/shell/data/game_layers.h"
#include "game/ui/render_weapon_view.h"

namespace game {

namespace {

// Rigs are children of the manager, so their local positions count from this point.
const eng::Vec3 kManagerPosition(100, 100, 0);

/// A rig made in code when the template is missing: one orthographic camera
/// ten units in front of the origin, seeing only the preview layer.
eng::SceneObject* MakeFallbackRig() {
    eng::SceneObject* rig = eng::SceneObject::Create("Render");
    eng::SceneObject* holder = eng::SceneObject::Create("Camera", rig->GetTransform());
    holder->GetTransform()->SetLocalPosition(eng::Vec3(0, 0, -10));
    auto* camera = holder->AddComponent<eng::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 2;
    camera->clearFlags = eng::CameraClearFlags::SolidColor;
    // Alpha 0 leaves the picture transparent wherever no model is drawn.
    camera->backgroundColor = eng::Color(0, 0, 0, 0);
    camera->cullingMask = 1 << kPreviewLayer;  // the rig cameras see only the models shown
    return rig;
}

eng::Camera* FirstCamera(eng::Transform* rig) {
    return rig->GetSceneObject()->GetComponentInChildren<eng::Camera>(true);
}

}  // namespace

RenderTexManager* RenderTexManager::GetInstance() {
    if (RenderTexManager* live = _instance.Get()) return live;
    // Without a current World there is nowhere to create the object, so callers must expect null.
    if (!eng::World::Current()) return nullptr;
    eng::SceneObject* node = eng::SceneObject::Create("RenderTexManager");
    node->GetTransform()->SetPosition(kManagerPosition);
    return node->AddComponent<RenderTexManager>();
}

void RenderTexManager::Awake() {
    // Registers this manager, so later GetInstance calls return it instead of making a second one.
    _instance = this;
    renderPrefab = eng::Resources::Get().LoadPrefab(kRigTemplatePath);
    if (!renderPrefab) {
        eng::Log::Error(std::string("RenderTexManager: the rig template ") + kRigTemplatePath +
                        " is missing; previews use a plain camera rig");
    }
}

eng::Transform* RenderTexManager::CreateRender(int& n) {
    // The template is loaded once in Awake and cloned for each rig; the plain rig also steps in
    // when cloning yields nothing.
    eng::SceneObject* rig = renderPrefab ? eng::Instantiate(renderPrefab.Get()) : nullptr;
    if (!rig) rig = MakeFallbackRig();
    // Returned numbers are used up, oldest first, before the counter grows: after 3 and then 1
    // come back, the next rigs get 3, 1 and then a new number.
    if (nullPos.empty()) {
        n = ++posCount;
    } else {
        n = nullPos.front();
        nullPos.pop_front();
    }
    eng::Transform* t = rig->GetTransform();
    t->SetParent(GetTransform(), false);
    // Counted after parenting, so it includes this rig: the first one under an empty manager
    // stands one detlaVec away, not at zero, and is named "render1".
    const size_t c = GetTransform()->ChildCount();
    t->SetLocalPosition(detlaVec * static_cast<float>(c));
    t->SetLocalScale(eng::Vec3(1));
    rig->SetName("render" + std::to_string(c));
    return t;
}

void RenderTexManager::AddNullPos(int pos) {
    if (pos <= 0) return;
    // Reads _instance rather than calling GetInstance, so a number returned after the manager has
    // gone is dropped and does not create a new manager.
    if (RenderTexManager* manager = _instance.Get()) manager->nullPos.push_back(pos);
}

eng::Transform* RenderTexManager::InitForView(eng::RawImage* image, float cameraSize) {
    int n = 0;
    eng::Transform* rig = CreateRender(n);
    // The rig is still returned without an image, so the overload below can parent its model to
    // it.
    if (!image) {
        eng::Log::Error("RenderTexManager: InitForView without an image");
        return rig;
    }
    auto* view = image->GetSceneObject()->AddComponent<RenderWeaponView>();
    view->InitRenderWeapon(rig->GetSceneObject(), image, cameraSize, n);
    return rig;
}

void RenderTexManager::InitForView(eng::SceneObject* renderObj, eng::RawImage* image, const eng::Vec3& localPos,
                                   float cameraSize) {
    eng::Transform* rig = InitForView(image, cameraSize);
    // A null model leaves the rig and its view in place, with nothing added to show.
    if (!renderObj) return;
    renderObj->GetTransform()->SetParent(rig, false);
    renderObj->GetTransform()->SetLocalPosition(localPos);
}

// Shared by the two camera presets below. The model is parented before the image check, so it ends
// up under the returned rig even without an image.
eng::Transform* RenderTexManager::PlaceRig(eng::SceneObject* renderObj, eng::RawImage* image, const eng::Vec3& localPos,
                                           const eng::Vec3& cameraLocal, const std::optional<eng::Vec3>& cameraEuler,
                                           float cameraSize) {
    int n = 0;
    eng::Transform* rig = CreateRender(n);
    if (renderObj) {
        renderObj->GetTransform()->SetParent(rig, false);
        renderObj->GetTransform()->SetLocalPosition(localPos);
    }
    if (!image) {
        eng::Log::Error("RenderTexManager: a preview without an image");
        return rig;
    }
    auto* view = image->GetSceneObject()->AddComponent<RenderWeaponView>();
    eng::Camera* camera = FirstCamera(rig);
    if (camera) {
        // The camera is set up before InitRenderWeapon receives it. An empty cameraEuler keeps the
        // angle the rig came with.
        camera->GetTransform()->SetLocalPosition(cameraLocal);
        if (cameraEuler) camera->GetTransform()->SetLocalEulerAngles(*cameraEuler);
        camera->orthographicSize = cameraSize;
    }
    view->InitRenderWeapon(rig->GetSceneObject(), image, camera, n);
    return rig;
}

eng::Transform* RenderTexManager::InitForViewForMainCamera(eng::SceneObject* renderObj, eng::RawImage* image,
                                                           const eng::Vec3& localPos) {
    return PlaceRig(renderObj, image, localPos, eng::Vec3(0, 8.45f, -20), std::nullopt, 9);
}

eng::Transform* RenderTexManager::InitForShowShop(eng::SceneObject* renderObj, eng::RawImage* image,
                                                  const eng::Vec3& localPos, float cameraSize) {
    // The camera stands at z 10 and turns 180 degrees about y to face the rig's origin, so it sees
    // the side opposite to the one a camera at z -10 sees.
    return PlaceRig(renderObj, image, localPos, eng::Vec3(0, 0, 10), eng::Vec3(0, 180, 0), cameraSize);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::RenderTexManager)
