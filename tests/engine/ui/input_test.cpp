// The input layer: one pointer, frame flags, window-to-screen conversion,
// keys, text chunks and UTF-8 helpers.

#include <SDL.h>

#include "engine/input/sdl_input.h"
#include "engine/platform/event_hooks.h"
#include "engine/ui/selectable.h"
#include "tests/engine/ui/ui_test_support.h"

namespace uitest {
namespace {

class InputLayer : public UiFixture {};

TEST_F(InputLayer, PointerFlagsDescribeTheEventsSinceTheLastFrame) {
    Input::InjectPointer(PointerAction::Down, 270, 700);  // window coordinates, top-left origin
    Frame();
    EXPECT_TRUE(Input::PointerDownThisFrame());
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vec2(270, 960 - 700));
    Input::InjectPointer(PointerAction::Move, 270, 600);
    Frame();
    EXPECT_FALSE(Input::PointerDownThisFrame());
    EXPECT_EQ(Input::PointerDelta(), Vec2(0, 100));
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), 100 * Input::axisSensitivity, 1e-5f);
    Frame();
    EXPECT_EQ(Input::PointerDelta(), Vec2(0));
    // A tap within one frame: down and up both this frame, not held after.
    Input::InjectPointer(PointerAction::Up, 270, 600);
    Input::InjectPointer(PointerAction::Down, 100, 100);
    Input::InjectPointer(PointerAction::Up, 100, 100);
    Frame();
    EXPECT_TRUE(Input::PointerDownThisFrame());
    EXPECT_TRUE(Input::PointerUpThisFrame());
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::FramePointerEvents().size(), 3u);
    // High-DPI: window coordinates map onto drawable pixels.
    Screen::Set(1080, 1920, 2);
    EXPECT_EQ(Input::WindowToScreen(270, 480), Vec2(540, 960));
}

// A replay holds the device pointer: the mouse (or finger) is dropped, injected
// events still move the pointer, and a press held when the hold starts is released.
TEST_F(InputLayer, AHeldDevicePointerLeavesOnlyInjectedEvents) {
    auto mouse = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        HandleSdlInputEvent(e);
    };
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    Frame();
    ASSERT_TRUE(Input::PointerHeld());
    Input::HoldDevicePointer(true);
    Frame();
    EXPECT_FALSE(Input::PointerHeld()) << "the finger resting on the screen is let go";
    EXPECT_TRUE(Input::PointerUpThisFrame());

    mouse(SDL_MOUSEBUTTONDOWN, 200, 200);
    mouse(SDL_MOUSEMOTION, 210, 300);
    Frame();
    EXPECT_FALSE(Input::PointerDownThisFrame()) << "the device is held";
    EXPECT_TRUE(Input::FramePointerEvents().empty());
    Input::InjectPointer(PointerAction::Down, 270, 700);
    Frame();
    EXPECT_TRUE(Input::PointerDownThisFrame()) << "a replay's own events still play";
    Input::InjectPointer(PointerAction::Up, 270, 700);
    Frame();

    Input::HoldDevicePointer(false);
    mouse(SDL_MOUSEBUTTONDOWN, 50, 60);
    Frame();
    EXPECT_TRUE(Input::PointerDownThisFrame()) << "the device is back";
    EXPECT_EQ(Input::PointerPosition(), Vec2(50, 960 - 60));
    mouse(SDL_MOUSEBUTTONUP, 50, 60);
    Frame();
}

TEST_F(InputLayer, SecondFingerWhileOneIsDownProducesNothing) {
    SceneObject* canvas = MakeCanvas();
    int clicks = 0;
    SceneObject* b = MakeImage("Button", canvas, Vec2(0.5f), Vec2(0), Vec2(300, 300));
    b->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Vec2 at = ScreenCenter(b);

    Down(Vec2(20, 20), 0);
    Frame();
    // A second finger taps the button while the first is still down.
    Down(at, 1);
    Move(at + Vec2(5, 0), 1);
    Up(at, 1);
    Frame();
    EXPECT_TRUE(Input::FramePointerEvents().empty());
    EXPECT_FALSE(Input::PointerDownThisFrame());
    EXPECT_EQ(Input::PointerPosition(), Vec2(20, 20));
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(clicks, 0);
    Up(Vec2(20, 20), 0);
    Frame();
    EXPECT_FALSE(Input::PointerHeld());
    // Once the first finger is up, the next touch is the pointer again.
    Down(at, 1);
    Up(at, 1);
    Frame();
    EXPECT_EQ(clicks, 1);

    // With multi-touch on, extra fingers are listed but still never the pointer.
    InputSettings::multiTouchEnabled.Get() = true;
    Down(Vec2(20, 20), 0);
    Down(at, 1);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).position, at);
    EXPECT_EQ(Input::PointerPosition(), Vec2(20, 20));
    Up(at, 1);
    Up(Vec2(20, 20), 0);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputLayer, KeysAndTextChunks) {
    Input::InjectKey(Key::LeftControl, true);
    Input::InjectKey(Key::D, true);
    Frame();
    EXPECT_TRUE(Input::KeyHeld(Key::LeftControl));
    EXPECT_TRUE(Input::KeyDown(Key::D));
    Input::InjectKey(Key::D, true, true);  // key repeat
    Frame();
    EXPECT_FALSE(Input::KeyDown(Key::D)) << "repeats are no new press";
    EXPECT_TRUE(Input::KeyHeld(Key::D));
    Input::InjectKey(Key::D, false);
    Frame();
    EXPECT_TRUE(Input::KeyUp(Key::D));
    EXPECT_FALSE(Input::KeyHeld(Key::D));
    Frame();
    EXPECT_FALSE(Input::KeyUp(Key::D));
    // Losing focus mid-press lets the pointer and the keys go.
    Input::InjectPointer(PointerAction::Down, 10, 10);
    Frame();
    PlatformEvents::DispatchPause(true);
    Frame();
    EXPECT_TRUE(Input::PointerUpThisFrame());
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_TRUE(Input::KeyUp(Key::LeftControl));

    Input::InjectText("ab");
    Input::InjectTextEdit(TextEdit::Kind::Backspace);
    Input::InjectText("中");
    Frame();
    const auto& edits = Input::FrameTextEdits();
    ASSERT_EQ(edits.size(), 3u);
    EXPECT_EQ(edits[0].text, "ab");
    EXPECT_EQ(edits[1].kind, TextEdit::Kind::Backspace);
    EXPECT_EQ(edits[2].text, "中");
    Frame();
    EXPECT_TRUE(Input::FrameTextEdits().empty());
}

TEST(Utf8, PopBackAndStepsKeepCodePointsWhole) {
    std::string s = "aé中😀";
    EXPECT_EQ(Utf8Next(s, 0), 1u);
    EXPECT_EQ(Utf8Next(s, 1), 3u);
    EXPECT_EQ(Utf8Prev(s, s.size()), 6u);
    const char* steps[] = {"aé中", "aé", "a", ""};
    for (const char* want : steps) {
        EXPECT_TRUE(Utf8PopBack(s));
        EXPECT_EQ(s, want);
    }
    EXPECT_FALSE(Utf8PopBack(s));
    // Broken bytes decode as replacement characters, one byte each.
    std::string broken = "\xE4\xB8";
    size_t at = 0;
    EXPECT_EQ(Utf8Decode(broken, at), 0xFFFDu);
    EXPECT_EQ(at, 1u);
    std::string out;
    Utf8Append(out, 0x1F600);
    EXPECT_EQ(out, "😀");
}

}  // namespace
}  // namespace uitest
