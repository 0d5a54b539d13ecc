/*
 * Connects the main window's controls to the editor and switches between editing and playing.
 * Awake looks the controls up by path, builds the palette, sets the labels and then binds
 * handlers; a control that was not found stays null and is skipped. The play toggle holds the
 * current mode: IsPlaying reads it, and PlayOrEdit swaps the stages and the visible controls when
 * it changes. Typed text is turned into numbers by the two parse functions, which log bad input
 * and return nothing. Update handles the undo and redo keys while editing.
 */
#include "game/editor/editor_ui_window.h"

#include <cctype>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/json/number_text.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "game/editor/editor_language.h"
#include "game/editor/editor_play_check.h"
#include "game/editor/editor_stage.h"
#include "game/editor/editor_transform_border.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_pointer_event.h"
#include "game/world/stage.h"

namespace game {

namespace {

const eng::Color kPlayingColor{0, 1, 0, 1};
const eng::Color kEditingColor{1, 0, 0, 1};

// Accepts null so that callers can pass the result of a lookup that failed.
void SetNodeActive(eng::Transform* node, bool active) {
    if (node) node->GetSceneObject()->SetActive(active);
}

/// A text field has the keyboard: the editor's shortcuts leave the keys to it.
bool TypingInField() {
    eng::SceneObject* selected = eng::EventSystem::Current().CurrentSelected();
    if (!selected) return false;
    auto* field = selected->GetComponent<eng::InputField>();
    return field && field->IsFocused();
}

// Returns a view into the caller's text, valid as long as that text is. The casts matter because
// isspace is undefined for negative char values, which bytes of non-ASCII text can be.
std::string_view TrimmedView(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<float> ParseEditorNumber(std::string_view text, std::optional<float> emptyValue) {
    std::string_view trimmed = TrimmedView(text);
    if (trimmed.empty()) return emptyValue;
    std::optional<float> value = eng::ParseFloat(trimmed);
    // The finite check keeps infinities and NaN out of the level's values. " 2.5 " gives 2.5,
    // while "-" is logged and gives nothing.
    if (!value || !std::isfinite(*value)) {
        eng::Log::Warning(std::string(EditorUIWindow::kNotNumberMessage) + std::string(text));
        return std::nullopt;
    }
    return value;
}

std::optional<int> ParseEditorInt(std::string_view text) {
    std::optional<long long> value = eng::ParseInt(TrimmedView(text));
    // Parsing into a wider type first lets the range be tested before narrowing: 3000000000 is
    // logged and rejected instead of wrapping to a negative int.
    if (!value || *value < INT32_MIN || *value > INT32_MAX) {
        eng::Log::Warning(std::string(EditorUIWindow::kNotNumberMessage) + std::string(text));
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

EditorUIWindow* EditorUIWindow::Find() {
    UIManager* ui = UIManager::GetInst(true);
    return ui ? ui->GetOpenWindow<EditorUIWindow>() : nullptr;
}

void EditorUIWindow::Awake() {
    // Must come before BindHandlers, which silently skips null controls; bound in the other order,
    // the buttons would do nothing.
    LookUpControls();
    CreateAllEntities();
    LocaliseEditorLabels(GetTransform());
    BindHandlers();
}

void EditorUIWindow::LookUpControls() {
    eng::Transform* self = GetTransform();
    // Later lookups start from nodes found here, so the order counts: without "Content" the scroll
    // view, the load panel and their children are looked up from null.
    content = Utils::FindNode(self, "Content");
    scrollTrans = Utils::FindNode(content.Get(), "ScrollView");
    scrollContent = Utils::FindNode(scrollTrans.Get(), "Viewport/Content");
    imageTrans = Utils::FindNode(scrollContent.Get(), "item");
    openMenu = Utils::FindNode(self, "openMenu");
    editorOrPlay = Utils::Find<eng::Toggle>(self, "editorOrPlay");
    levelLoadUI = Utils::FindNode(content.Get(), "levelLoadPanel");
    levelNumIn = Utils::Find<eng::InputField>(levelLoadUI.Get(), "Input");
    LevelLoadBtn = Utils::Find<eng::Button>(levelLoadUI.Get(), "loadBtn");
    LevelSaveBtn = Utils::Find<eng::Button>(levelLoadUI.Get(), "saveBtn");
    LevelSaveAllBtn = Utils::Find<eng::Button>(levelLoadUI.Get(), "saveAllBtn");
    levelListBtn = Utils::Find<eng::Button>(levelLoadUI.Get(), "levelList/ShowBtn");
    levelListStartIn = Utils::Find<eng::InputField>(levelLoadUI.Get(), "levelList/Input");
    levelListEndIn = Utils::Find<eng::InputField>(levelLoadUI.Get(), "levelList/Input2");
    addVecBtn = Utils::Find<eng::Button>(content.Get(), "AddVec/Button");
    widthIN = Utils::Find<eng::InputField>(content.Get(), "Width/InputField");
    refleshDeathToggle = Utils::Find<eng::Toggle>(content.Get(), "Toggle");
}

void EditorUIWindow::BindHandlers() {
    // Handlers capture this Ref and test it on each call, so an event that outlives the window is
    // ignored.
    eng::Ref<EditorUIWindow> self(this);
    if (editorOrPlay) {
        editorOrPlay->onValueChanged.AddListener([self](bool) {
            if (self && self->editorOrPlay) self->PlayOrEdit(self->editorOrPlay.Get());
        });
    }
    if (openMenu) {
        // One relay serves both gestures on the handle: dragging moves it, and a plain click opens
        // the palette and the load panel.
        auto* relay = openMenu->GetSceneObject()->AddComponent<UiPointerEvent>();
        relay->onDrag.AddListener([self](eng::PointerEventData& e, UiPointerEvent* sender) {
            if (self) self->MenuDrag(e, sender);
        });
        relay->onPointerClick.AddListener([self](eng::PointerEventData& e, UiPointerEvent*) {
            if (self) self->OnMenuClick(e);
        });
    }
    // Takes the handler as a member pointer so that the null check on the button and the check
    // that the window is alive are written once for all five buttons.
    auto bind = [self](eng::Ref<eng::Button>& button, void (EditorUIWindow::*handler)()) {
        if (!button) return;
        button->onClick.AddListener([self, handler] {
            if (EditorUIWindow* w = self.Get()) (w->*handler)();
        });
    };
    bind(LevelSaveBtn, &EditorUIWindow::SaveBtnClick);
    bind(LevelLoadBtn, &EditorUIWindow::LoadBtnClick);
    bind(LevelSaveAllBtn, &EditorUIWindow::SaveAllBtnClick);
    bind(levelListBtn, &EditorUIWindow::LevelListBtnClick);
    bind(addVecBtn, &EditorUIWindow::AddVecBtnClick);
    if (auto* language = Utils::Find<eng::Button>(content.Get(), "LanguageBtn"))
        language->onClick.AddListener([] { ToggleEditorLanguage(); });
    if (widthIN) {
        widthIN->onValueChanged.AddListener([self](const std::string& v) {
            if (self) self->OnWidthChanged(v);
        });
    }
    if (refleshDeathToggle) {
        refleshDeathToggle->onValueChanged.AddListener([self](bool v) {
            if (self) self->OnDeathLineChanged(v);
        });
    }
}

void EditorUIWindow::OnMenuClick(eng::PointerEventData& eventData) {
    // A release at the end of a drag can also arrive as a click; without this test, moving the
    // handle would open the menu.
    if (eventData.dragging) return;
    SetNodeActive(scrollTrans.Get(), true);
    SetNodeActive(openMenu.Get(), false);
    SetNodeActive(levelLoadUI.Get(), true);
}

void EditorUIWindow::MenuDrag(eng::PointerEventData& eventData, UiPointerEvent* sender) {
    UIManager* ui = UIManager::GetInst(true);
    eng::Camera* uiCamera = ui ? ui->m_UICamera.Get() : nullptr;
    if (!uiCamera || !sender) return;
    eng::Transform* handle = sender->GetTransform();
    eng::Vec3 world = uiCamera->ScreenToWorldPoint(eng::Vec3(eventData.position, 0));
    // The point is flattened to z 0 in world space, then converted to the parent's space, because
    // the handle's position is set locally. Without a parent the two spaces are the same.
    world.z = 0;
    eng::Vec3 local = handle->Parent() ? handle->Parent()->InverseTransformPoint(world) : world;
    // The handle stays in its canvas's plane; only x and y follow the pointer.
    local.z = handle->LocalPosition().z;
    handle->SetLocalPosition(local);
}

// A window without the toggle counts as editing.
bool EditorUIWindow::IsPlaying() const { return editorOrPlay && editorOrPlay->IsOn(); }

void EditorUIWindow::ShowEditingControls(bool show) {
    SetNodeActive(content.Get(), show);
    // The nudge inputs stand beside the panel; they go and come back with it.
    SetNodeActive(GetTransform()->Find("AddVec"), show);
}

// The toggle's own state decides the direction, so call this after it has changed. Both directions
// keep one stage present throughout: the playing stage is created before the editor leaves, and
// destroyed after the editor is back.
void EditorUIWindow::PlayOrEdit(eng::Toggle* toggle) {
    if (!toggle) return;
    const bool on = toggle->IsOn();
    if (auto* image = toggle->GetSceneObject()->GetComponent<eng::Image>())
        image->color = on ? kPlayingColor : kEditingColor;
    EditorStage* stage = EditorStage::Inst.Get();
    UIManager* ui = UIManager::GetInst(true);
    EditorTransformBorder* panel = ui ? ui->GetOpenWindow<EditorTransformBorder>() : nullptr;
    if (on) {
        // Taken from the editor stage before ToPreview, so the played level is a copy and playing
        // does not alter the edited objects. Without an editor stage the document is empty.
        const std::string doc = stage ? stage->GetJson() : std::string();
        Stage::Create(doc, levelNumIn ? levelNumIn->GetText() : std::string());
        if (stage) stage->ToPreview();
        // A level that cannot be played says why, rather than dropping the ball.
        if (std::optional<PlayTestProblem> problem = FindPlayTestProblem())
            ShowEditorNotice(problem->key, problem->arg);
        SetNodeActive(openMenu.Get(), false);
        ShowEditingControls(false);
        // The panel is hidden, not closed, so it returns with the same target. Its Update has no
        // play check of its own; being inactive is what keeps its copy and delete keys off during
        // play.
        if (panel) panel->GetSceneObject()->SetActive(false);
    } else {
        if (panel) panel->GetSceneObject()->SetActive(true);
        ShowEditingControls(true);
        if (stage) stage->ToEditor();
        Stage::DestroyWorld();
    }
}

void EditorUIWindow::Update() {
    // While playing, an undo would rebuild the edited level behind the running one; while typing,
    // the keys belong to the field.
    if (IsPlaying() || TypingInField()) return;
    const bool control = eng::Input::KeyHeld(eng::Key::LeftControl) || eng::Input::KeyHeld(eng::Key::RightControl);
    if (!control) return;
    const bool shift = eng::Input::KeyHeld(eng::Key::LeftShift) || eng::Input::KeyHeld(eng::Key::RightShift);
    // Control+Z undoes, and Control+Shift+Z or Control+Y redoes. If Z and Y go down in the same
    // frame, Z wins.
    if (eng::Input::KeyDown(eng::Key::Z)) {
        if (shift) Redo();
        else Undo();
    } else if (eng::Input::KeyDown(eng::Key::Y)) {
        Redo();
    }
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::EditorUIWindow)
