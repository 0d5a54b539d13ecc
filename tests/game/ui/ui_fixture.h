#pragma once
// The ground of the window-manager tests: a World with the log captured and a
// 540x960 screen, the shipped UI root, a few view classes with templates served
// from memory, and helpers to run frames and drive the one pointer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "game/ui/base_view.h"
#include "game/ui/ui_manager.h"
#include "tests/game/support/game_fixture.h"

namespace game::testing {

/// A view that records its lifecycle steps and the arguments it was opened with.
class UiTestPanel : public BaseView {
    ENG_TYPE(UiTestPanel)
public:
    void Awake() override { steps.push_back("awake"); }
    void Init(const ViewArgs& args) override {
        steps.push_back("init");
        received = args;
    }
    void Start() override {
        steps.push_back("start");
        BaseView::Start();
    }
    std::vector<std::string> steps;
    ViewArgs received;
};

/// A subclass: matches T = UiTestPanel where subclasses count, not where the exact class does.
class UiTestPanelChild : public UiTestPanel {
    ENG_TYPE(UiTestPanelChild)
};

/// A view that carries a canvas of its own.
class UiTestCanvasView : public BaseView {
    ENG_TYPE(UiTestCanvasView)
};

class UiFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        eng::Screen::Set(540, 960);
        Serve("UiTestPanel", R"({"name": "UiTestPanel",
            "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]},
            "components": [{"type": "UiTestPanel"}],
            "children": [
                {"name": "@level", "rect": {}, "components": [{"type": "Text", "text": "authored"}]},
                {"name": "Hidden", "active": false, "rect": {}, "children": [
                    {"name": "@finish", "rect": {}, "components": [{"type": "Text", "text": "x"}]}]},
                {"name": "@NoSuchKey", "rect": {}, "components": [{"type": "Text", "text": "as authored"}]},
                {"name": "plain", "rect": {}, "components": [{"type": "Text", "text": "@level"}]}
            ]})");
        Serve("UiTestPanelChild", R"({"name": "UiTestPanelChild", "rect": {},
            "components": [{"type": "UiTestPanelChild"}]})");
        Serve("UiTestCanvasView", R"({"name": "UiTestCanvasView", "rect": {},
            "components": [{"type": "UiTestCanvasView"}, {"type": "Canvas", "overrideSorting": true}]})");
    }
    void TearDown() override {
        eng::Screen::Set(540, 960);
        eng::Screen::SetSafeAreaTop(-1);
        GameFixture::TearDown();
    }

    /// Serves a view template "UI/Prefab/<name>" from JSON text.
    void Serve(const std::string& name, const std::string& json) {
        eng::Resources::Get().SetOverride(UIManager::kViewTemplateFolder + name, eng::Bytes(json.begin(), json.end()));
    }

    UIManager* Manager() { return UIManager::GetInst(); }

    void Down(eng::Vec2 screen) { eng::Input::InjectPointerScreen(eng::PointerAction::Down, screen); }
    void Move(eng::Vec2 screen) { eng::Input::InjectPointerScreen(eng::PointerAction::Move, screen); }
    void Up(eng::Vec2 screen) { eng::Input::InjectPointerScreen(eng::PointerAction::Up, screen); }
};

}  // namespace game::testing
