// The pointer relay: event-trigger entries first, then the subscribers in the
// order they subscribed, for down, up, click and drag; and the screen-wide
// relay of the UI root reaching the ball.

#include <string>
#include <vector>

#include "engine/ui/event_trigger.h"
#include "game/ui/touch_relay.h"
#include "game/ui/ui_pointer_event.h"
#include "tests/game/support/player_fixture.h"
#include "tests/game/ui/ui_fixture.h"

namespace game::testing {
namespace {

using PointerRelay = UiFixture;

// Entries and listeners write to one log, so each comparison checks who was called and in what
// order. The log is cleared between steps, so a comparison covers one step of the gesture only.
TEST_F(PointerRelay, EntriesRunFirstThenSubscribersInOrderWithTheSender) {
    UiPointerEvent* relay = Manager()->TouchEvent.Get();
    ASSERT_NE(relay, nullptr);
    std::vector<std::string> log;
    relay->AddEntry(eng::EventTriggerType::PointerDown, [&](eng::PointerEventData&) { log.push_back("entry down"); });
    relay->AddEntry(eng::EventTriggerType::Drag, [&](eng::PointerEventData&) { log.push_back("entry drag"); });
    // Builds a listener that logs its name, the whole-number y and a dragging mark: the Move to y
    // 650 becomes "drag 650 dragging". The name is captured by value because the parameter is gone
    // once record returns, long before the listener runs.
    auto record = [&](const char* name) {
        return [&log, relay, name](eng::PointerEventData& e, UiPointerEvent* sender) {
            EXPECT_EQ(sender, relay);
            log.push_back(std::string(name) + " " + std::to_string(static_cast<int>(e.position.y)) +
                          (e.dragging ? " dragging" : ""));
        };
    };
    relay->onPointerDown.AddListener(record("down1"));
    relay->onPointerDown.AddListener(record("down2"));
    relay->onDrag.AddListener(record("drag"));
    relay->onPointerUp.AddListener(record("up"));
    relay->onPointerClick.AddListener(record("click"));

    Down(eng::Vec2(270, 700));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"entry down", "down1 700", "down2 700"}));
    log.clear();
    Move(eng::Vec2(270, 650));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"entry drag", "drag 650 dragging"}));
    log.clear();
    // The release still carries the dragging mark, and the click follows the up even though the
    // pointer ended 60 pixels from where it went down.
    Up(eng::Vec2(270, 640));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"up 640 dragging", "click 640 dragging"}));

    // A quick tap: no drag, a click.
    log.clear();
    // Both actions are injected before a single frame, so that one frame has to deliver the down
    // and the up, in order.
    Down(eng::Vec2(100, 300));
    Up(eng::Vec2(100, 300));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"entry down", "down1 300", "down2 300", "up 300", "click 300"}));
}

TEST_F(PointerRelay, ADisabledRelayIsSilentAndAnInactiveOneLetsNothingThrough) {
    UIManager* m = Manager();
    int downs = 0;
    m->TouchEvent->onPointerDown.AddListener([&](eng::PointerEventData&, UiPointerEvent*) { ++downs; });
    m->TouchEvent->SetEnabled(false);
    Down(eng::Vec2(270, 480));
    Up(eng::Vec2(270, 480));
    Frames(1);
    EXPECT_EQ(downs, 0);
    m->TouchEvent->SetEnabled(true);
    // The component is enabled again before this, so the silence that follows can come only from
    // the inactive relay.
    TouchRelay::SetActive(false);
    Down(eng::Vec2(270, 480));
    Up(eng::Vec2(270, 480));
    Frames(1);
    EXPECT_EQ(downs, 0);
    TouchRelay::SetActive(true);
    Down(eng::Vec2(270, 480));
    Up(eng::Vec2(270, 480));
    Frames(1);
    EXPECT_EQ(downs, 1);
}

using BallOnTouchRelay = PlayerFixture;

TEST_F(BallOnTouchRelay, TheBallHearsTheRelayFromItsFirstFrameAndLetsGoWhenDestroyed) {
    // The UI root has to exist before the ball's first frame, because the ball subscribes to a
    // relay it finds and does not create one.
    UIManager* m = UIManager::GetInst();
    UiPointerEvent* relay = m->TouchEvent.Get();
    MakeBall();
    ASSERT_NE(ball, nullptr);
    EXPECT_FALSE(ball->IsOnTouchRelay());
    world->Frame(kFrame);
    ASSERT_TRUE(ball->IsOnTouchRelay());
    EXPECT_EQ(relay->onPointerDown.Count(), 1u);
    EXPECT_EQ(relay->onPointerUp.Count(), 1u);
    EXPECT_EQ(relay->onDrag.Count(), 1u);

    eng::Input::InjectPointerScreen(eng::PointerAction::Down, eng::Vec2(270, 700));
    world->Frame(kFrame);
    EXPECT_FLOAT_EQ(ball->startY, 700);
    eng::Input::InjectPointerScreen(eng::PointerAction::Move, eng::Vec2(270, 600));
    world->Frame(kFrame);
    EXPECT_TRUE(ball->isDrag);
    eng::Input::InjectPointerScreen(eng::PointerAction::Up, eng::Vec2(270, 600));
    world->Frame(kFrame);
    EXPECT_FALSE(ball->isDrag);

    // Destruction completes within a frame, so the counts are read after one. A count left at 1
    // would mean the relay still calls into a ball that is gone.
    eng::Destroy(ball->GetSceneObject());
    world->Frame(kFrame);
    EXPECT_EQ(relay->onPointerDown.Count(), 0u);
    EXPECT_EQ(relay->onPointerUp.Count(), 0u);
    EXPECT_EQ(relay->onDrag.Count(), 0u);
}

TEST_F(BallOnTouchRelay, WithoutAUiRootTheBallMakesNone) {
    MakeBall();
    world->Frame(kFrame);
    EXPECT_FALSE(ball->IsOnTouchRelay());
    // Inst is read directly, since GetInst() would create the root and defeat the check.
    EXPECT_FALSE(UIManager::Inst);
}

}  // namespace
}  // namespace game::testing
