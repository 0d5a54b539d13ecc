#pragma once
// What the stage and the level objects ask of the parts of the game built on top
// of the world: the ball (its body, its fever state, its death, the coins it picks
// up) and the in-game
// window (points and ring texts). Each registers itself here when it is created;
// until then, and in the editor's preview, there is no ball or window, and the
// calls are skipped the way the game skips them when its window is not open.
// (The screen-wide touch relay the stage switches is the window manager's, below
// the world: game/ui/touch_relay.h.)

namespace eng {
class Object;
class Rigidbody;
}  // namespace eng

namespace game {

/// The live ball as the level objects use it (implemented by PlayerBall).
class WorldBall {
public:
    /// The template the ball is made from (the level check reads its drag).
    static constexpr const char* kTemplatePath = "Prefabs/Protagonist";

    virtual ~WorldBall() = default;
    /// The ball's rigid body (null only before its creation step).
    virtual eng::Rigidbody* Rig() const = 0;
    /// Fever buff state: 0 none, 1 armed, 2 launched (in flight).
    virtual int IsSpeedUp() const = 0;
    /// Arms the fever buff (a bull's-eye).
    virtual void AddBuffe() = 0;
    /// The ball breaks on a deadly object.
    virtual void Death() = 0;
    /// The ball picked up a coin: one more for the player's purse (the progress store).
    virtual void PocketCoin() = 0;

    /// The live ball, or null when none was made or it was destroyed. Valid for the
    /// current call only.
    static WorldBall* Find();
    /// Registers the ball made last; the registration ends with `owner` (the ball's
    /// component). Null unregisters.
    static void Register(eng::Object* owner, WorldBall* ball);
};

/// The in-game window's calls made by level objects and the ball (implemented by GameUI).
class InGameWindow {
public:
    virtual ~InGameWindow() = default;
    /// Queues a points popup; `scoreLevel` 1..3 picks its look.
    virtual void ShowScore(int score, int scoreLevel) = 0;
    /// Shows the text of target ring `ring` (1 = innermost).
    virtual void ShowRingTest(int ring) = 0;
    /// The ball's first launch of an attempt (the shot guide ends with it). The ball
    /// finds the window among the window manager's open views at that moment.
    virtual void BallShot() {}

    /// The open in-game window, or null when none is open. Valid for the current call only.
    static InGameWindow* Find();
    /// Registers the window; `owner` is the component (or scene object) whose life
    /// bounds the registration: once it is destroyed Find() returns null again.
    /// Null unregisters.
    static void Register(eng::Object* owner, InGameWindow* window);
};

}  // namespace game
