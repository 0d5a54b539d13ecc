/*
 * Holds the level while it is edited and hands the scene over to play and back. Loading runs one
 * way: CreateNew empties the parent node, passes the text to LoadJson and lets CreateAllObj build
 * objects from the records, while GetJson writes the level out again. Update follows a pointer
 * press from its first frame to its release through two flags, isClickObj and pressOnUi_, and a
 * drag moves the camera only when both are false. ToPreview and ToEditor share the saved camera
 * fields: the first stores the view, the second puts it back.
 */
#include "game/editor/editor_stage.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "game/editor/editor_transform_border.h"
#include "game/editor/editor_ui_window.h"
#include "game/player/camera_controller.h"
#include "game/player/player_ball.h"
#include "game/ui/static_utils.h"
#include "game/ui/ui_manager.h"
#include "game/world/entities_factory.h"
#include "game/world/level_document.h"

namespace game {

namespace {

void SetFollowCamera(bool enabled) {
    if (CameraController* follow = CameraController::inst.Get()) follow->SetEnabled(enabled);
}

}  // namespace

void EditorStage::Reflect(eng::Reflector& r) {
    BaseStage::Reflect(r);
    r.Field("detlaPos", detlaPos);
    r.Field("isClickObj", isClickObj);
}

// Inst is null until this runs. Both branches leave GameObjParent set, so loading and counting
// work on the same node whether the scene brought it or not.
void EditorStage::Awake() {
    Inst = this;
    if (eng::Transform* parent = GetTransform()->Find(kObjectParentName)) {
        GameObjParent = parent;
    } else {
        // A scene without the node still edits: the objects get a parent of their own.
        GameObjParent = eng::SceneObject::Create(kObjectParentName, GetTransform())->GetTransform();
    }
}

// Editing starts with the follow camera off; ToPreview switches it on and ToEditor off again.
void EditorStage::Start() { SetFollowCamera(false); }

void EditorStage::Freeze(BaseObj* obj) {
    if (!obj) return;
    obj->IsSleep();
    std::vector<BaseObj*> behaviours;
    // The whole subtree is gathered, so an object built from several level-object parts stops as
    // one.
    obj->GetSceneObject()->GetComponentsInChildren<BaseObj>(behaviours, true);
    for (BaseObj* b : behaviours) b->SetEnabled(false);
}

std::vector<BaseObj*> EditorStage::CreateNew(std::string_view json) {
    StaticUtils::ClearChild(GameObjParent.Get());
    // Emptied before parsing, so that a text yielding no records leaves CreateAllObj nothing of
    // the previous level to build.
    jsonList.clear();
    LoadJson(json);
    return CreateAllObj();
}

std::vector<BaseObj*> EditorStage::CreateAllObj() {
    std::vector<BaseObj*> created;
    for (const eng::Json& record : jsonList) {
        // The exception leaves the loop midway: if the third of five records is faulty, the first
        // two objects already stand under GameObjParent and the caller gets no list of them.
        if (!record.is_object()) throw LevelDocumentError("an element of \"root\" is not an object record");
        std::string type = eng::JsonTextAt(record, "type").value_or("");
        BaseObj* obj = EntitiesFactory::Create(type, GameObjParent.Get());
        // A skipped record adds no entry, so the result can be shorter than jsonList and its
        // indices need not match the records.
        if (!obj) continue;
        obj->Deserialization(record);
        created.push_back(obj);
    }
    return created;
}

void EditorStage::AddObjWithEditor(BaseObj* obj) {
    eng::Camera* camera = eng::Camera::Main();
    if (!obj || !camera) return;
    eng::Transform* t = obj->GetTransform();
    const eng::Vec3 p = t->Position();
    // Only the height is taken from the camera: an object at (3, 0, 1) with the camera at (0, 25,
    // -10) ends at (3, 25, 1).
    t->SetPosition(eng::Vec3(p.x, camera->GetTransform()->Position().y, p.z));
}

std::string EditorStage::GetJson() const { return WriteJson(); }

size_t EditorStage::ObjectCount() const {
    size_t n = 0;
    if (eng::Transform* parent = GameObjParent.Get()) {
        for (eng::Transform* child : parent->Children()) {
            eng::SceneObject* o = child->GetSceneObject();
            // Children without a BaseObj are passed over too, so helper nodes under the parent do
            // not add to the count.
            if (!o->IsDestroying() && o->GetComponent<BaseObj>()) ++n;
        }
    }
    return n;
}

void EditorStage::MoveCamera(float dy) {
    eng::Camera* camera = eng::Camera::Main();
    if (!camera || dy == 0) return;
    eng::Transform* t = camera->GetTransform();
    t->SetPosition(t->Position() + eng::Vec3(0, dy, 0));
}

// The order matters: a press sets the flags before the drag test reads them, and the release
// clears them last, ready for the next press.
void EditorStage::Update() {
    eng::EventSystem& events = eng::EventSystem::Current();
    if (eng::Input::PointerDownThisFrame()) {
        pressOnUi_ = false;
        if (eng::Camera* camera = eng::Camera::Main()) {
            const eng::Ray ray = camera->ScreenPointToRay(eng::Input::PointerPosition());
            // The ray is cast whether or not the pointer is over the interface. A hit only raises
            // isClickObj; a miss leaves it alone, since the release is what clears it.
            if (eng::Physics::Raycast(ray.origin, ray.direction, hit, kPressRayLength, eng::kAllLayers, true)) {
                isClickObj = true;
            }
        }
        // There are three cases. Nothing under the pointer drops the selection, interface under it
        // holds the camera, and anything else, such as a level object, takes neither branch and
        // keeps the selection.
        if (!events.IsPointerOverGameObject()) {
            if (EditorUIWindow* window = EditorUIWindow::Find()) window->ClearSelectObj();
            if (UIManager* ui = UIManager::GetInst(true)) ui->CloseOpenedWindow<EditorTransformBorder>();
        } else if (events.IsPointerOverUi()) {
            // A press on the editor's own panels (the palette's scrolling, a
            // field) is theirs: the camera stays.
            pressOnUi_ = true;
        }
    }
    if (eng::Input::PointerHeld() && !isClickObj && !pressOnUi_) {
        // The axis is scaled so that the level's plane follows the pointer one to one.
        if (eng::Camera* camera = eng::Camera::Main(); camera && eng::Screen::Height() > 0) {
            const float distance = std::abs(camera->GetTransform()->Position().z);
            // Height of the view at the plane z = 0. With the camera at z = -10 and a 60 degree
            // field of view it is 2 * 10 * tan(30°), about 11.55 units; on a screen 1080 pixels
            // high that gives about 0.0107 units per pixel.
            const float visibleHeight = 2 * distance * std::tan(camera->fieldOfView * 0.5f * eng::kDeg2Rad);
            eng::Input::axisSensitivity = visibleHeight / static_cast<float>(eng::Screen::Height());
        }
        detlaPos.y = eng::Input::GetAxis("Mouse Y");
        // Negated because the level should follow the pointer: dragging up lowers the camera,
        // which makes the level rise on screen.
        MoveCamera(-detlaPos.y);
    }
    if (eng::Input::PointerUpThisFrame()) {
        isClickObj = false;
        pressOnUi_ = false;
    }
    const float wheel = eng::Input::WheelDelta().y;
    // Over the interface the wheel is left to scrolling lists. Elsewhere a delta of 3 moves the
    // camera 6 units.
    if (wheel != 0 && !events.IsPointerOverUi()) MoveCamera(wheel * kWheelStep);
}

void EditorStage::ToPreview() {
    // The view is stored before the follow camera is enabled below, as that camera may move it.
    if (eng::Camera* camera = eng::Camera::Main()) {
        savedCameraPosition_ = camera->GetTransform()->Position();
        savedCameraRotation_ = camera->GetTransform()->Rotation();
        savedFieldOfView_ = camera->fieldOfView;
        cameraSaved_ = true;
    }
    GetSceneObject()->SetActive(false);
    SetFollowCamera(true);
    PlayerBall* ball = PlayerBall::inst.Get();
    if (ball) {
        ball->GetSceneObject()->SetActive(true);
        ball->Reset(false);
    } else {
        ball = PlayerBall::Create();
    }
    // Comes last because the ball may have been created only a few lines above.
    if (CameraController* follow = CameraController::inst.Get(); follow && ball) follow->SetPlayer(ball);
}

void EditorStage::ToEditor() {
    GetSceneObject()->SetActive(true);
    // The follow camera goes off before the view is restored, so it cannot pull the camera away
    // again.
    SetFollowCamera(false);
    // The ball is hidden, not destroyed; the next ToPreview finds it through inst and resets it.
    if (PlayerBall* ball = PlayerBall::inst.Get()) ball->GetSceneObject()->SetActive(false);
    eng::Camera* camera = eng::Camera::Main();
    // Without an earlier ToPreview that found a camera there is no stored view, and the camera
    // stays where it is.
    if (camera && cameraSaved_) {
        camera->GetTransform()->SetPosition(savedCameraPosition_);
        camera->GetTransform()->SetRotation(savedCameraRotation_);
        camera->fieldOfView = savedFieldOfView_;
    }
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::EditorStage)
