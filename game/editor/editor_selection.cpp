// The editor main window's selection: pressing a level object selects it
// (outline and property panel), dragging moves it vertically, the add-vector
// button nudges it.

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/outline.h"
#include "engine/render/renderer.h"
#include "game/editor/editor_stage.h"
#include "game/editor/editor_transform_border.h"
#include "game/editor/editor_ui_window.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_pointer_event.h"
#include "game/world/base_obj.h"

namespace game {

namespace {

void RemoveOutlines(eng::SceneObject* root) {
    // The outlines are collected first and destroyed afterwards, so the search does not run over a
    // tree that is changing.
    std::vector<eng::Outline*> outlines;
    root->GetComponentsInChildren<eng::Outline>(outlines, true);
    for (eng::Outline* outline : outlines) eng::DestroyImmediate(outline);
}

void AddOutlines(eng::SceneObject* root) {
    std::vector<eng::Renderer*> renderers;
    root->GetComponentsInChildren<eng::Renderer>(renderers, false);
    for (eng::Renderer* r : renderers) {
        // A renderer that is switched off gets no outline, and a node that already has one does
        // not get a second.
        if (!r->IsEnabled()) continue;
        eng::SceneObject* o = r->GetSceneObject();
        if (!o->GetComponent<eng::Outline>()) o->AddComponent<eng::Outline>();
    }
}

// The pointer at the object's own depth, in its parent's space: an object
// standing in front of the wall (a pane in the ball's plane) follows the finger
// as one on the wall does.
eng::Vec2 PointerInParent(const eng::Vec2& screen, const eng::Transform* node) {
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) {
        const eng::Vec3 p = Utils::ScreenToLocalPos(eng::Vec3(screen, 0), node->Parent());
        return eng::Vec2(p.x, p.y);
    }
    const float depth = node->Position().z - camera->GetTransform()->Position().z;
    const eng::Vec3 world = camera->ScreenToWorldPoint(eng::Vec3(screen, depth));
    const eng::Vec3 p = node->Parent() ? node->Parent()->InverseTransformPoint(world) : world;
    return eng::Vec2(p.x, p.y);
}

}  // namespace

// Routes the object's pointer events to this window. Call it once per object: a second call would
// add another relay with its own listeners.
void EditorUIWindow::BindObject(BaseObj* obj, bool selectOnPress) {
    if (!obj) return;
    eng::Ref<EditorUIWindow> self(this);
    auto* relay = obj->GetSceneObject()->AddComponent<UiPointerEvent>();
    auto select = [self](eng::PointerEventData& e, UiPointerEvent* sender) {
        if (self) self->OnPointerDown(e, sender);
    };
    if (selectOnPress) relay->onPointerDown.AddListener(select);
    else relay->onPointerClick.AddListener(select);
    relay->onDrag.AddListener([self](eng::PointerEventData& e, UiPointerEvent* sender) {
        if (self) self->OnMoveDrag(e, sender);
    });
}

void EditorUIWindow::OnPointerDown(eng::PointerEventData& eventData, UiPointerEvent* sender) {
    if (!sender) return;
    eng::Transform* node = sender->GetTransform();
    eng::SceneObject* object = sender->GetSceneObject();
    const eng::Vec3 local = node->LocalPosition();
    // The offset is the object's position minus the pointer's, so the object does not jump to the
    // pointer. An object at y 3 pressed at y 2.5 gets 0.5; moving the pointer to y 4 then puts it
    // at 4.5.
    moveOffset = eng::Vec2(local.x, local.y) - PointerInParent(eventData.position, node);
    offsetOwner_ = object;
    history.Break();
    // Another press on the selected object renews the offset and ends the tagged run above, but
    // leaves its panel and outline as they are.
    if (selectObj.Get() == object) return;

    UIManager* ui = UIManager::GetInst();
    // The previous object's panel is closed before a new one opens. An object without a BaseObj is
    // still outlined but gets no panel.
    if (ui) ui->CloseOpenedWindow<EditorTransformBorder>();
    if (BaseObj* obj = object->GetComponent<BaseObj>(); obj && ui) ui->OpenWindow<EditorTransformBorder>({obj});
    if (eng::SceneObject* previous = selectObj.Get(); previous && previous != object) RemoveOutlines(previous);
    selectObj = object;
    AddOutlines(object);
}

void EditorUIWindow::OnMoveDrag(eng::PointerEventData& eventData, UiPointerEvent* sender) {
    if (!sender) return;
    eng::Transform* node = sender->GetTransform();
    if (offsetOwner_.Get() != sender->GetSceneObject()) {
        // A loaded object selects on a click, so its drag comes without a press
        // of its own: take the offset where this drag was pressed, or the object
        // would jump by another object's offset.
        const eng::Vec3 local = node->LocalPosition();
        moveOffset = eng::Vec2(local.x, local.y) - PointerInParent(eventData.pressPosition, node);
        offsetOwner_ = sender->GetSceneObject();
        history.Break();
    }
    // Runs for each drag event and before the move, so the first one records the old position and
    // the shared tag folds the rest into that step.
    RecordChange("drag");
    const eng::Vec2 p = PointerInParent(eventData.position, node);
    const eng::Vec3 local = node->LocalPosition();
    // Only y follows the pointer; x and z are written back unchanged.
    node->SetLocalPosition(eng::Vec3(local.x, p.y + moveOffset.y, local.z));
}

void EditorUIWindow::ClearSelectObj() {
    // The outlines have to go while the reference still leads to the object. The property panel is
    // not closed here; BuildWorld does that separately.
    if (eng::SceneObject* selected = selectObj.Get()) RemoveOutlines(selected);
    selectObj.Reset();
}

void EditorUIWindow::AddVecBtnClick() {
    eng::SceneObject* selected = selectObj.Get();
    if (!selected) return;
    float v[3];
    const char* paths[3] = {"AddVec/X", "AddVec/Y", "AddVec/Z"};
    for (int i = 0; i < 3; ++i) {
        auto* field = Utils::Find<eng::InputField>(GetTransform(), paths[i]);
        std::optional<float> value = ParseEditorNumber(field ? field->GetText() : std::string(), 0.0f);
        // The three fields are parsed before anything is recorded or moved, so one bad number
        // leaves both the object and the undo list untouched.
        if (!value) return;
        v[i] = *value;
    }
    RecordChange();
    eng::Transform* t = selected->GetTransform();
    // The vector is added to Position, whereas a drag sets LocalPosition.
    t->SetPosition(t->Position() + eng::Vec3(v[0], v[1], v[2]));
}

}  // namespace game
