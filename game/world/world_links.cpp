#include "game/world/world_links.h"

#include "engine/core/ref.h"
#include "engine/core/world_slot.h"

namespace game {

namespace {
struct BallSlot {
    eng::Ref<eng::Object> owner;
    WorldBall* ball = nullptr;
};
BallSlot& Ball() {
    static eng::WorldSlot<BallSlot> slot;
    return slot.Get();
}
struct WindowSlot {
    eng::Ref<eng::Object> owner;
    InGameWindow* window = nullptr;
};
// Each World's registrations are its own.
WindowSlot& Slot() {
    static eng::WorldSlot<WindowSlot> slot;
    return slot.Get();
}
}  // namespace

WorldBall* WorldBall::Find() {
    BallSlot& slot = Ball();
    // The owner's life token: a destroyed ball is gone without unregistering.
    if (!slot.ball || !slot.owner) return nullptr;
    return slot.ball;
}

void WorldBall::Register(eng::Object* owner, WorldBall* ball) {
    BallSlot& slot = Ball();
    slot.owner.Reset(ball ? owner : nullptr);
    slot.ball = owner ? ball : nullptr;
}

InGameWindow* InGameWindow::Find() {
    WindowSlot& slot = Slot();
    // The owner's life token guards against a window destroyed without unregistering.
    if (!slot.window || !slot.owner) return nullptr;
    return slot.window;
}

void InGameWindow::Register(eng::Object* owner, InGameWindow* window) {
    WindowSlot& slot = Slot();
    slot.owner.Reset(window ? owner : nullptr);
    slot.window = owner ? window : nullptr;
}

}  // namespace game
