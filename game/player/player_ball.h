#pragma once
// PlayerBall: the player's ball, the one thing the player controls.
//
// A press pins the ball where it is: the pin (Nail) shows at the ball and a ray
// is cast from the ball into the level (world +z). When the level object behind
// it accepts pins, a fixed joint holds the ball there ("fixing"); otherwise the
// ball loses its speed and falls. Dragging down pulls the model against the
// bending pin, releasing launches the ball straight up with a speed that grows
// with the pull, spinning forward. The fever buff gives the next launch its own
// speed, a faster spin, and lets the ball pass through solid objects until the
// top of its flight.
//
// The ball moves in the x-y plane in front of the level: its rigid body is
// frozen in z. The ball's scene object is tagged "Player" and carries the rigid
// body, the collider and this component; its first child (`mode`) is the model
// holder carrying the default trail renderer.
//
// Level objects reach the live ball through WorldBall (game/world/world_links.h),
// which it registers on creation, and read its body (Rig) and fever state (IsSpeedUp).
//
// Lifetime: created once from the template "Prefabs/Protagonist" (Create) and
// reset for every game; `inst` keeps the live ball. Main thread only.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_slot.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/rigidbody.h"
#include "game/world/world_links.h"

namespace eng {
struct Collision;
}  // namespace eng

namespace game {

class Nail;
class SkinsConfig;
class UiPointerEvent;

class PlayerBall : public eng::Behaviour, public WorldBall {
    ENG_TYPE(PlayerBall)
public:
    /// Launch cool-down, seconds: a press does not fix the ball while it lasts.
    static constexpr float CoolTime = 0.05f;
    /// Folder of the skins' trail effect templates.
    static constexpr const char* feverEffectPath = "Particles/FeverSkin/Vfx/";
    static constexpr const char* kDeathEffectPath = "Prefabs/anim_sticker_broken";
    static constexpr const char* kSplashEffectPath = "Particles/tivrel2/Vfx/vfx_ball_fall_into_water";

    /// The one live ball: set on creation, never cleared (reads null once destroyed).
    static inline eng::WorldRef<PlayerBall> inst;

    // ---- assigned in the template ----
    /// The fever effect child: active only while the buff is armed or in flight.
    eng::Ref<eng::SceneObject> effect;
    /// The pin.
    eng::Ref<Nail> nail;
    /// Effect template cloned at every fixing.
    eng::Ref<eng::SceneObject> normalFixedEffect;

    // ---- state ----
    /// Clone of the current skin's trail effect under `mode`, or none.
    eng::Ref<eng::SceneObject> trailEffect;
    /// The ball is pinned (held by `joint`).
    bool isFixed = false;
    eng::Ref<eng::Rigidbody> rig;
    /// Screen y (pixels, from the bottom) of the last press.
    float startY = 0;
    /// Launch cool-down left, seconds; keeps decreasing below 0.
    float timeCoolTime = 0;
    eng::Ref<eng::FixedJoint> joint;
    /// The model holder (first child of the ball): displaced and tilted during a pull.
    eng::Ref<eng::Transform> mode;
    /// The lowest visible displacement of the model during a pull (<= 0).
    float canDownMove = 0;
    /// The current pull (<= 0: downward), world units.
    float shouldMove = 0;
    /// The model's displacement in world directions: y the pull clamped to
    /// canDownMove, z a push away from the camera.
    eng::Vec3 actualMove{0};
    /// Fever buff: 0 none, 1 armed, 2 launched (in flight).
    int isSpeedUp = 0;
    /// A drag is in progress.
    bool isDrag = false;
    eng::Ref<eng::Collider> collider;
    eng::Ref<eng::Transform> mTrans;
    /// The model's local rotation at the last fixing.
    eng::Quat fixedRotate{1, 0, 0, 0};
    /// No launch yet in this attempt.
    bool isFrist = true;
    /// x: seconds since the last fixing; y: amplitude of the wobble after it.
    eng::Vec2 fixedShake{0};
    /// Clone of the current skin model under `mode`.
    eng::Ref<eng::Transform> skinTrans;
    /// The row of the skin in use; null before the first Reskin (or for an unknown key).
    const SkinsConfig* curSkinsConfig = nullptr;
    /// No delayed pin removal is pending.
    bool nailIsClear = true;
    /// The release in progress will launch.
    bool canLaunch = false;

    /// Clones the template with no parent, dresses it (Reskin) and puts it at its
    /// start (Reset(false)). Null (logged) when the template or its PlayerBall is missing.
    static PlayerBall* Create();
    /// Rebuilds the skin model and trail effect from the player's chosen skin.
    void Reskin();
    /// Puts the ball at its start (or, with `isContinue`, its relive) position and
    /// fixes it; subscribes Success to the live stage's success event (again on
    /// every call). A pull still held from the last attempt is dropped first.
    void Reset(bool isContinue = false);
    /// The fixing step: shows the pin and pins the ball to the object behind it
    /// when that object accepts pins. Nothing while already fixed.
    void Insertion();

    /// The ball's rigid body (null only before the creation step).
    eng::Rigidbody* Rig() const override { return rig.Get(); }
    /// Fever buff state: 0 none, 1 armed, 2 launched (in flight).
    int IsSpeedUp() const override { return isSpeedUp; }

    // ---- touch: the pointer's screen position, pixels from the bottom-left ----
    void OnPointerDown(const eng::Vec2& screenPosition);
    void OnDrag(const eng::Vec2& screenPosition);
    void OnPointerUp(const eng::Vec2& screenPosition);

    /// Arms the fever buff (state 1): the collider becomes a trigger, the fever
    /// effect shows, the trail hides.
    void AddBuffe() override;
    /// Ends the buff (state 0): solid again, the fever effect hidden, the trail back.
    void RemoveBuffe();
    /// e^(-x) × sin(16 x) × y: a decaying oscillation.
    static float GetInterpolation(float x, float y);

    /// Drops a pull in progress without launching (the game pauses): the model goes
    /// back, and the release of that press, whenever it arrives, is ignored.
    void CancelPull();

    /// The finish flight into the finish node (subscribed to the stage's success event).
    void Success();
    /// The ball breaks on a deadly object: the death effect plays where it is and
    /// the pin hides. The ball itself is left to the game-over flow.
    void Death() override;
    /// Adds a picked-up coin to the player's money.
    void PocketCoin() override;

    /// Hears the window manager's screen-wide touch relay (UIManager::TouchEvent):
    /// the ball subscribes on its first frame when a UI root exists. Without one
    /// (headless test-play) BallTouchFeed hands it the input instead.
    bool IsOnTouchRelay() const;

    void Reflect(eng::Reflector& r) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnTriggerEnter(eng::Collider* other) override;

private:
    void Launch();
    /// Forgets a pull still held when the attempt ended: the touch relay goes off at
    /// the end of a game, so that release never arrives.
    void DropPull();
    void ClearTrails();
    void SetTrailEnabled(bool on);
    void SubscribeSuccess();
    /// A displacement in world directions expressed in the ball's local axes.
    eng::Vec3 ToBallLocal(const eng::Vec3& v) const;
    float returnPull_ = 0;        // the pull handed to the pin while the model returns
    bool pullCancelled_ = false;  // CancelPull: the current press launches nothing
    void SubscribeTouch();
    eng::Ref<UiPointerEvent> touchRelay_;
    uint64_t touchListeners_[3] = {};  // down, up, drag on touchRelay_
};

}  // namespace game
