#pragma once
// BallTouchFeed: hands the frame's pointer events straight to the live ball's
// touch handlers, for runs without the window manager's screen-wide touch relay
// (`--play-doc` test-play, headless scripted input, tests). It acts like the
// relay while a stage is playing (state Starting), as the in-game window keeps
// the relay on only then: a press is OnPointerDown, a move while pressed OnDrag,
// a release OnPointerUp, in arrival order.
//
// Runs in the frame's first phase right after the input system, where the UI
// event system would deliver the relay's events. Main thread only.

#include "engine/core/world.h"

namespace game {

class BallTouchFeed : public eng::WorldSystem {
public:
    /// Right after eng::InputSystem (order -1000), before the UI event system.
    int Order() const override { return -900; }
    void PreFrame() override;

    bool enabled = true;

private:
    bool pressed_ = false;
};

}  // namespace game
