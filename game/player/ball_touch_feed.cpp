/*
 * Walks the frame's pointer events in order and passes them to the ball's handlers, with the
 * conditions for doing so checked once before the loop. The press flag outlives the frame, so a
 * drag or release can belong to a press from an earlier one.
 */
#include "game/player/ball_touch_feed.h"

#include "engine/input/input.h"
#include "game/player/player_ball.h"
#include "game/world/stage.h"

namespace game {

void BallTouchFeed::PreFrame() {
    const auto& events = eng::Input::FramePointerEvents();
    if (events.empty()) return;
    PlayerBall* ball = PlayerBall::inst.Get();
    Stage* stage = Stage::CurWorldInst.Get();
    // A ball that hears the window manager's relay gets its touches there.
    const bool live = enabled && ball && ball->IsActiveAndEnabled() && !ball->IsOnTouchRelay() && stage &&
                      stage->gameState() == GameState::Starting;
    for (const eng::PointerEvent& e : events) {
        switch (e.action) {
            case eng::PointerAction::Down:
                // Noted whether or not the ball was told, and cleared the same way on release, so
                // the flag follows the pointer.
                pressed_ = true;
                if (live) ball->OnPointerDown(e.position);
                break;
            case eng::PointerAction::Move:
                if (pressed_ && live) ball->OnDrag(e.position);
                break;
            case eng::PointerAction::Up:
                if (pressed_ && live) ball->OnPointerUp(e.position);
                pressed_ = false;
                break;
        }
    }
}

}  // namespace game
