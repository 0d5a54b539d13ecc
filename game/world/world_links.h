#pragma once
// The two things the stage and the level objects ask of the game's user
// interface, which is built on top of the world: the in-game window (points and
// ring texts) and the screen-wide touch relay (switched on while a level runs).
// The interface side registers itself here when it is created; until then, and
// in the editor's preview, there is no window and no relay, and the calls are
// skipped the way the game skips them when its window is not open.

namespace eng {
class Object;
class SceneObject;
}  // namespace eng

namespace game {

/// The in-game window's calls made by level objects (implemented by GameUI).
class InGameWindow {
public:
    virtual ~InGameWindow() = default;
    /// Queues a points popup; `scoreLevel` 1..3 picks its look.
    virtual void ShowScore(int score, int scoreLevel) = 0;
    /// Shows the text of target ring `ring` (1 = innermost).
    virtual void ShowRingTest(int ring) = 0;

    /// The open in-game window, or null when none is open. Valid for the current call only.
    static InGameWindow* Find();
    /// Registers the window; `owner` is the component (or scene object) whose life
    /// bounds the registration: once it is destroyed Find() returns null again.
    /// Null unregisters.
    static void Register(eng::Object* owner, InGameWindow* window);
};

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
