#pragma once
// The window manager's screen-wide pointer relay ("TouchEvent"), which the stage
// switches on while a level runs and off between levels. The window manager
// registers it when it is created; without one (the editor's preview, a bare
// stage) switching it does nothing.

namespace eng {
class SceneObject;
}  // namespace eng

namespace game {

/// The window manager's screen-wide pointer relay ("TouchEvent").
struct TouchRelay {
    /// Registers the relay's scene object (the window manager, on creation).
    static void Register(eng::SceneObject* relay);
    /// Activates or deactivates the registered relay; nothing without one.
    static void SetActive(bool active);
    /// The registered relay, or null.
    static eng::SceneObject* Get();
};

}  // namespace game
