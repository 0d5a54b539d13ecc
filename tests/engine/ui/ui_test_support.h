#pragma once
// A headless UI fixture: a World, a 540x960 screen, a root canvas scaled to the
// 1080x1920 reference, helpers to make elements and to drive the one pointer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input_settings.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/support/frames.h"
#include "tests/support/log_capture.h"

namespace uitest {

using namespace eng;

using testsupport::LogCapture;

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Set(540, 960);
        InputSettings::multiTouchEnabled.Get() = false;
    }
    void TearDown() override { Screen::Set(540, 960); }

    /// A root overlay canvas with a scaler (1080x1920, match width).
    SceneObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        SceneObject* o = SceneObject::Create(name, nullptr, std::make_unique<RectTransform>());
        auto* scaler = o->AddComponent<CanvasScaler>();
        scaler->referenceResolution = Vec2(1080, 1920);
        scaler->matchWidthOrHeight = 0;
        auto* canvas = o->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        return o;
    }

    /// A UI node under `parent` with anchors at `anchor` and a fixed size.
    SceneObject* MakeRect(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
        SceneObject* o = SceneObject::Create(name, parent->GetTransform(), std::make_unique<RectTransform>());
        auto* rt = Rect(o);
        rt->SetAnchors(anchor, anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return o;
    }

    /// A node stretched over its parent with edge offsets.
    SceneObject* MakeStretched(const std::string& name, SceneObject* parent, Vec2 offsetMin = Vec2(0),
                               Vec2 offsetMax = Vec2(0)) {
        SceneObject* o = SceneObject::Create(name, parent->GetTransform(), std::make_unique<RectTransform>());
        auto* rt = Rect(o);
        rt->SetAnchors(Vec2(0), Vec2(1));
        rt->SetOffsetMin(offsetMin);
        rt->SetOffsetMax(offsetMax);
        return o;
    }

    SceneObject* MakeImage(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                           Color color = Color(1, 1, 1, 1)) {
        SceneObject* o = MakeRect(name, parent, anchor, position, size);
        o->AddComponent<Image>()->color = color;
        return o;
    }

    static RectTransform* Rect(SceneObject* o) { return dynamic_cast<RectTransform*>(o->GetTransform()); }

    /// Where a node's rect centre shows on the screen (pixels, bottom-left origin).
    static Vec2 ScreenCenter(SceneObject* o) {
        Vec3 c[4];
        Rect(o)->GetWorldCorners(c);
        Vec3 mid = (c[0] + c[2]) * 0.5f;
        return Vec2(mid.x, mid.y);
    }

    void Frame(int count = 1) { testsupport::RunFrames(world, count); }
    void Down(Vec2 screen, int id = 0) { Input::InjectPointerScreen(PointerAction::Down, screen, id); }
    void Move(Vec2 screen, int id = 0) { Input::InjectPointerScreen(PointerAction::Move, screen, id); }
    void Up(Vec2 screen, int id = 0) { Input::InjectPointerScreen(PointerAction::Up, screen, id); }
    /// Press and release at one point, each in a frame of its own.
    void Tap(Vec2 screen) {
        Down(screen);
        Frame();
        Up(screen);
        Frame();
    }

    World world;
};

}  // namespace uitest
