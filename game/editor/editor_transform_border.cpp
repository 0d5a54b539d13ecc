/*
 * Fills the property panel from one level object and writes each edit straight back to it. Awake
 * finds the template's controls; Init, which needs them, stores the object in target and has
 * SetOtherProperty show its values and attach listeners. An edited value is compared, recorded
 * through the main window, then assigned, so the undo step holds the level before the change.
 * Copying and deleting record in the same way, and Update maps keys to them. Objects are held by
 * Ref and tested before use, as the target can go away while listeners remain.
 */
#include "game/editor/editor_transform_border.h"

#include "engine/assets/prefab.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/outline.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/editor/editor_language.h"
#include "game/editor/editor_stage.h"
#include "game/editor/editor_ui_window.h"
#include "game/ui/ui_pointer_event.h"
#include "game/world/base_obj.h"
#include "game/world/objects/move_obj.h"

namespace game {

namespace {

// Being selected is not enough: a field that is still the event system's selection but has lost
// focus does not block the shortcuts.
bool TypingInField() {
    eng::SceneObject* selected = eng::EventSystem::Current().CurrentSelected();
    auto* field = selected ? selected->GetComponent<eng::InputField>() : nullptr;
    return field && field->IsFocused();
}

/// A change tag that names the field and the object, so that the keystrokes
/// typed into one field make one undo step.
std::string FieldTag(const char* field, const BaseObj* obj) {
    // The address tells two objects with the same field apart: the speed rows of two movers both
    // start with "EditorSpeed@" but end in different numbers, so their edits do not merge.
    return std::string(field) + "@" + std::to_string(reinterpret_cast<uintptr_t>(obj));
}

// Call this before the change, because RecordChange writes the level out as it stands at that
// moment. Without a main window the edit still happens, but no undo step is made.
void Record(const std::string& tag = {}) {
    if (EditorUIWindow* window = EditorUIWindow::Find()) window->RecordChange(tag);
}

}  // namespace

void EditorTransformBorder::Awake() {
    eng::Transform* self = GetTransform();
    otherTrans = self->Find("Other");
    porpItemTrans = otherTrans ? otherTrans->Find("item") : nullptr;
    propToggle = Utils::Find<eng::Toggle>(otherTrans.Get(), "Toggle");
    useGravityToggle = Utils::Find<eng::Toggle>(self, "Common/Gravity");
    copyBtn = Utils::Find<eng::Button>(self, "Common/CopyBtn");
    if (!otherTrans || !porpItemTrans || !propToggle || !useGravityToggle || !copyBtn) {
        eng::Log::Warning(
            "EditorTransformBorder: the template lacks one of Other, Other/item, Other/Toggle, "
            "Common/Gravity, Common/CopyBtn");
    }
    // The listener holds a Ref instead of a bare this, so a click that arrives after the panel is
    // gone does nothing.
    eng::Ref<EditorTransformBorder> alive(this);
    if (copyBtn)
        copyBtn->onClick.AddListener([alive] {
            if (alive) alive->CopyObj();
        });
}

void EditorTransformBorder::Init(const ViewArgs& args) {
    BaseObj* obj = nullptr;
    if (!args.empty()) {
        // any_cast matches the exact type: the caller must pass the pointer as BaseObj*. A
        // MoveObj* stored as such gives null here, and the panel stays without a target.
        if (const auto* p = std::any_cast<BaseObj*>(&args[0])) obj = *p;
    }
    target = obj;
    if (obj) SetOtherProperty(obj);
}

// Meant to run once per panel, since each call adds another set of listeners and rows without
// removing earlier ones. obj must not be null.
void EditorTransformBorder::SetOtherProperty(BaseObj* obj) {
    eng::Ref<BaseObj> edited(obj);
    if (useGravityToggle) {
        // The value is set before the listener is added, so filling in the panel does not reach
        // the listener and leaves no undo step.
        useGravityToggle->SetIsOn(obj->isGravity);
        useGravityToggle->onValueChanged.AddListener([edited](bool v) {
            if (!edited || edited->isGravity == v) return;
            Record();
            edited->isGravity = v;
        });
    }
    // The cast also succeeds for subclasses of MoveObj. For other objects FitHeight(0, false)
    // hides "Other" and leaves the common part and the hint.
    auto* mover = dynamic_cast<MoveObj*>(obj);
    if (!mover) {
        FitHeight(0, false);
        return;
    }
    eng::Ref<MoveObj> moving(mover);
    if (propToggle) {
        propToggle->GetSceneObject()->SetActive(true);
        propToggle->SetIsOn(mover->isMove);
        SetLabel(propToggle->GetTransform(), "Label", kMoveLabel);
        propToggle->onValueChanged.AddListener([moving](bool v) {
            if (!moving || moving->isMove == v) return;
            Record();
            moving->isMove = v;
        });
    }
    // Each row is tied to its value by a member pointer, and the last argument is its place from
    // the top. The count given to FitHeight below must match the number of rows added here.
    AddRow(mover, kSpeedLabel, &MoveObj::moveSpeed, 0);
    AddRow(mover, kDelayLabel, &MoveObj::delay, 1);
    AddRow(mover, kStartLabel, &MoveObj::start, 2);
    AddRow(mover, kEndLabel, &MoveObj::end, 3);
    FitHeight(4, true);
}

void EditorTransformBorder::SetLabel(eng::Transform* parent, std::string_view path, const char* key) {
    auto* label = Utils::Find<eng::Text>(parent, path);
    if (!label) return;
    label->SetText(StaticUtils::Language(key));
    // The key is kept beside the label so that Relabel can look the text up again; the shown text
    // alone would not tell which entry it came from.
    keyedLabels_.push_back({eng::Ref<eng::Text>(label), key});
}

void EditorTransformBorder::Relabel() {
    LocaliseEditorLabels(GetTransform());
    for (KeyedLabel& keyed : keyedLabels_)
        if (keyed.label) keyed.label->SetText(StaticUtils::Language(keyed.key));
}

void EditorTransformBorder::FitHeight(int rowCount, bool mover) {
    auto* rect = dynamic_cast<eng::RectTransform*>(GetTransform());
    auto* templateRow = dynamic_cast<eng::RectTransform*>(porpItemTrans.Get());
    if (!rect) return;
    float height = kCommonHeight + kHintHeight;
    // The template row's y is negative below its anchor, so negating it gives the space above the
    // first row. With the template at y -60 and 4 rows the height is 180 + 100 + 60 + 80 * 4 =
    // 660; without mover rows it is 280.
    if (mover && templateRow) height += -templateRow->AnchoredPosition().y + kRowStep * static_cast<float>(rowCount);
    if (otherTrans) otherTrans->GetSceneObject()->SetActive(mover);
    rect->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, height);
}

void EditorTransformBorder::AddRow(MoveObj* mover, const char* label, float MoveObj::*field, int index) {
    if (!porpItemTrans || !otherTrans) return;
    eng::SceneObject* row = eng::Instantiate(porpItemTrans->GetSceneObject(), otherTrans.Get(), false);
    row->SetActive(true);
    auto* rt = dynamic_cast<eng::RectTransform*>(row->GetTransform());
    auto* templateRect = dynamic_cast<eng::RectTransform*>(porpItemTrans.Get());
    if (rt && templateRect) {
        // Rows stack downwards from where the template row stands.
        rt->SetAnchoredPosition(templateRect->AnchoredPosition() - eng::Vec2(0, kRowStep * static_cast<float>(index)));
    }
    SetLabel(row->GetTransform(), "Text", label);
    auto* input = Utils::Find<eng::InputField>(row->GetTransform(), "InputField");
    if (!input) return;
    input->SetText(eng::ToText(mover->*field));
    input->SetContentType(eng::ContentType::DecimalNumber);
    // Rows without an "InputField" have already returned, so an entry's position in rows can
    // differ from its index argument.
    rows.emplace_back(input);
    eng::Ref<MoveObj> moving(mover);
    const std::string tag = FieldTag(label, mover);
    input->onValueChanged.AddListener([moving, field, tag](const std::string& text) {
        if (!moving) return;
        // A lone "-" or an emptied field while typing keeps the last value.
        std::optional<float> value = ParseEditorNumber(text);
        // Typing "1.50" over "1.5" parses to the same number, so it neither records nor assigns.
        // The tag lets the keystrokes that do change the value share one step.
        if (!value || moving.Get()->*field == *value) return;
        Record(tag);
        moving.Get()->*field = *value;
    });
}

void EditorTransformBorder::CopyObj(bool isCopy) {
    BaseObj* source = target.Get();
    if (!source) return;
    EditorUIWindow* window = EditorUIWindow::Find();
    // The limit is checked before recording, so a refused copy leaves no undo step behind.
    if (window && !window->CanAddObject()) return;
    if (window) window->RecordChange();
    eng::Transform* t = source->GetTransform();
    eng::SceneObject* clone = eng::Instantiate(source->GetSceneObject(), t->Parent(), false);
    clone->GetTransform()->SetLocalPosition(t->LocalPosition());
    clone->SetName(source->Name());
    // The copy is not selected: the outlines of the original stay with it.
    std::vector<eng::Outline*> outlines;
    clone->GetComponentsInChildren<eng::Outline>(outlines, true);
    // Removal is immediate so that the clone is bare before BindObject gives it a relay of its
    // own; the copied relays would otherwise sit beside the new one.
    for (eng::Outline* o : outlines) eng::DestroyImmediate(o);
    // The original's relays came along without their subscribers.
    std::vector<UiPointerEvent*> relays;
    clone->GetComponentsInChildren<UiPointerEvent>(relays, true);
    for (UiPointerEvent* r : relays) eng::DestroyImmediate(r);
    if (window) window->BindObject(clone->GetComponent<BaseObj>(), true);
}

void EditorTransformBorder::OnDeleClick() {
    if (BaseObj* obj = target.Get()) {
        // Recorded while the object still exists, so that undo can bring it back. The panel closes
        // even if the target was already gone.
        Record();
        eng::Destroy(obj->GetSceneObject());
    }
    Close();
}

void EditorTransformBorder::Update() {
    if (TypingInField()) return;
    if (eng::Input::KeyHeld(eng::Key::LeftControl) && eng::Input::KeyDown(eng::Key::D)) CopyObj(false);
    if (eng::Input::KeyDown(eng::Key::Delete)) OnDeleClick();
    if (eng::Input::KeyDown(eng::Key::F)) {
        eng::Camera* camera = eng::Camera::Main();
        if (camera && target) {
            eng::Transform* c = camera->GetTransform();
            const eng::Vec3 p = c->Position();
            // Only the height changes; x and z stay, so the view keeps its distance from the
            // level.
            c->SetPosition(eng::Vec3(p.x, target->GetTransform()->Position().y, p.z));
        }
    }
    if (eng::Input::KeyDown(eng::Key::Escape)) {
        if (EditorUIWindow* window = EditorUIWindow::Find()) window->ClearSelectObj();
        Close();
    }
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::EditorTransformBorder)
