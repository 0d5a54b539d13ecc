#pragma once
// The ground of the editor tests: the shipped editor scene loaded in a World
// with a 540x960 screen, a memory-only settings store, the editor's files in a
// private temporary folder, the log captured; and the hands of a level
// designer: clicks and drags on UI nodes and level objects, typed text, keys.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/store/settings_store.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/editor/editor_data.h"
#include "game/editor/editor_stage.h"
#include "game/editor/editor_transform_border.h"
#include "game/editor/editor_ui_window.h"
#include "game/ui/quick_hint.h"
#include "game/ui/ui_manager.h"
#include "tests/support/log_capture.h"

namespace game::testing {

/// The texts of the toasts on the screen, oldest first.
inline std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    if (!QuickHint::slef || !QuickHint::slef->cccontentTransform) return out;
    for (eng::Transform* line : QuickHint::slef->cccontentTransform->Children()) {
        if (!line->GetSceneObject()->ActiveSelf()) continue;
        if (auto* label = line->GetSceneObject()->GetComponentInChildren<eng::Text>()) out.push_back(label->GetText());
    }
    return out;
}

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("corvelle-editor-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        EditorData::SetPersistentDataPath(dir.string());
        eng::SettingsStore::Install(&store);
        eng::Screen::Set(540, 960);
        world = std::make_unique<eng::World>();
        if (loadScene) {
            ASSERT_TRUE(world->LoadSceneNow("EditorScene"));
            Frames(2);
            ASSERT_NE(Window(), nullptr);
            ASSERT_NE(Stage(), nullptr);
        }
    }
    void TearDown() override {
        world.reset();
        eng::SettingsStore::Install(nullptr);
        EditorData::SetPersistentDataPath("");
        EditorData::SetDocumentFolder("");
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    static EditorUIWindow* Window() { return EditorUIWindow::Find(); }
    static EditorStage* Stage() { return EditorStage::Inst.Get(); }
    static EditorTransformBorder* Panel() {
        UIManager* ui = UIManager::GetInst(true);
        return ui ? ui->GetOpenWindow<EditorTransformBorder>() : nullptr;
    }
    /// The level objects under the editor stage, in sibling order (those destroyed this frame left out).
    static std::vector<BaseObj*> Objects() {
        std::vector<BaseObj*> out;
        for (eng::Transform* child : Stage()->GameObjParent->Children()) {
            eng::SceneObject* o = child->GetSceneObject();
            if (!o->IsDestroying())
                if (BaseObj* obj = o->GetComponent<BaseObj>()) out.push_back(obj);
        }
        return out;
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world->Frame(1.0f / 60);
    }

    // ---- where things are on the screen (pixels, bottom-left origin) ----
    static eng::Vec2 ScreenOfUi(const eng::Transform* node) {
        const auto* rect = dynamic_cast<const eng::RectTransform*>(node);
        EXPECT_NE(rect, nullptr);
        if (!rect) return eng::Vec2(0);
        eng::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        const eng::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
        const eng::Vec3 s = UIManager::GetInst()->m_UICamera->WorldToScreenPoint(centre);
        return eng::Vec2(s.x, s.y);
    }
    static eng::Vec2 ScreenOfWorld(const eng::Vec3& world) {
        const eng::Vec3 s = eng::Camera::Main()->WorldToScreenPoint(world);
        return eng::Vec2(s.x, s.y);
    }
    static eng::Vec2 ScreenOf(const BaseObj* obj) { return ScreenOfWorld(obj->GetTransform()->Position()); }

    // ---- the designer's hands ----
    void Press(eng::Vec2 at) {
        eng::Input::InjectPointerScreen(eng::PointerAction::Down, at);
        Frames();
    }
    void MoveTo(eng::Vec2 at) {
        eng::Input::InjectPointerScreen(eng::PointerAction::Move, at);
        Frames();
    }
    void Release(eng::Vec2 at) {
        eng::Input::InjectPointerScreen(eng::PointerAction::Up, at);
        Frames();
    }
    void Click(eng::Vec2 at) {
        Press(at);
        Release(at);
    }
    void Click(const eng::Transform* uiNode) { Click(ScreenOfUi(uiNode)); }
    /// Press at `from`, move to `to` in steps, release there.
    void Drag(eng::Vec2 from, eng::Vec2 to, int steps = 6) {
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
        Release(to);
    }
    /// Clicks the field, empties it and types `text` (one change per character).
    void Type(eng::InputField* field, const std::string& text) {
        ASSERT_NE(field, nullptr);
        Click(field->GetTransform());
        ASSERT_TRUE(field->IsFocused());
        eng::Input::InjectTextEdit(eng::TextEdit::Kind::End);
        for (size_t i = 0; i < field->GetText().size(); ++i) eng::Input::InjectTextEdit(eng::TextEdit::Kind::Backspace);
        if (!text.empty()) eng::Input::InjectText(text);
        Frames();
        eng::Input::InjectTextEdit(eng::TextEdit::Kind::Submit);
        Frames();
    }
    /// Presses `key` (with `held` keys down around it).
    void Key(eng::Key key, std::vector<eng::Key> held = {}) {
        for (eng::Key h : held) eng::Input::InjectKey(h, true);
        eng::Input::InjectKey(key, true);
        Frames();
        eng::Input::InjectKey(key, false);
        for (eng::Key h : held) eng::Input::InjectKey(h, false);
        Frames();
    }

    /// Opens the palette and level panel through the menu handle.
    void OpenMenu() {
        Click(Window()->openMenu.Get());
        ASSERT_TRUE(Window()->levelLoadUI->GetSceneObject()->ActiveInHierarchy());
    }
    /// The palette entry of catalogue type `name`.
    eng::Transform* PaletteEntry(const std::string& name) {
        eng::Transform* entry = Window()->scrollContent->Find(name);
        EXPECT_NE(entry, nullptr) << name;
        return entry;
    }
    /// Adds an object by clicking its palette entry; returns it.
    BaseObj* AddFromPalette(const std::string& name) {
        const size_t before = Objects().size();
        Click(PaletteEntry(name));
        std::vector<BaseObj*> now = Objects();
        EXPECT_EQ(now.size(), before + 1) << "adding " << name;
        return now.size() == before + 1 ? now.back() : nullptr;
    }

public:
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void WriteFile(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

protected:
    /// The default base folder of the editor's files.
    std::filesystem::path Base() const { return dir / "Json"; }

    int CountLogs(eng::LogLevel level, std::string_view text) const { return logs.Count(level, text); }

    bool loadScene = true;
    std::filesystem::path dir;
    eng::SettingsStore store{""};
    std::unique_ptr<eng::World> world;
    testsupport::LogCapture logs;
};

/// The editor's files without the scene.
class EditorFilesFixture : public EditorFixture {
protected:
    EditorFilesFixture() { loadScene = false; }
};

}  // namespace game::testing
