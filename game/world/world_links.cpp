#include "game/world/world_links.h"

#include "engine/core/owned_link.h"
#include "engine/core/world_slot.h"

namespace game {

namespace {
// Each World's registrations are its own.
eng::OwnedLink<WorldBall*>& BallLink() {
    static eng::WorldSlot<eng::OwnedLink<WorldBall*>> slot;
    return slot.Get();
}
eng::OwnedLink<InGameWindow*>& WindowLink() {
    static eng::WorldSlot<eng::OwnedLink<InGameWindow*>> slot;
    return slot.Get();
}
}  // namespace

// A ball or window destroyed without unregistering is gone: its owner's life ends the link.
WorldBall* WorldBall::Find() {
    WorldBall* const* ball = BallLink().Live();
    return ball ? *ball : nullptr;
}

void WorldBall::Register(eng::Object* owner, WorldBall* ball) { BallLink().Set(owner, ball); }

InGameWindow* InGameWindow::Find() {
    InGameWindow* const* window = WindowLink().Live();
    return window ? *window : nullptr;
}

void InGameWindow::Register(eng::Object* owner, InGameWindow* window) { WindowLink().Set(owner, window); }

}  // namespace game
