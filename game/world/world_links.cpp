#include "game/world/world_links.h"

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_slot.h"

namespace game {

namespace {
struct WindowSlot {
    eng::Ref<eng::Object> owner;
    InGameWindow* window = nullptr;
};
// Each World's registrations are its own.
WindowSlot& Slot() {
    static eng::WorldSlot<WindowSlot> slot;
    return slot.Get();
}
eng::Ref<eng::SceneObject>& Relay() {
    static eng::WorldSlot<eng::Ref<eng::SceneObject>> relay;
    return relay.Get();
}
}  // namespace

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

void TouchRelay::Register(eng::SceneObject* relay) { Relay().Reset(relay); }

void TouchRelay::SetActive(bool active) {
    if (eng::SceneObject* relay = Relay().Get()) relay->SetActive(active);
}

eng::SceneObject* TouchRelay::Get() { return Relay().Get(); }

}  // namespace game
