#pragma once
// CameraController: the main camera of the game scene. During play it follows
// the ball upward with a smoothed height, never showing the world below the
// stage's death line; it widens its field of view while the player pulls the
// ball; at the finish it swings about the finish object and, on levels with an
// end floor, hands over to the fly-away animation of its parent node (the camera
// rig) with the fog pushed far out.
//
// Tuning comes from PlayerBaseSetting (OffsetToPlayer, CameraRotate, smoothTime,
// fixedEase, fixedMoveTime, SuccessFieldViewAdd). Main thread only.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scheduler.h"
#include "engine/core/world_slot.h"
#include "engine/math/math.h"

namespace eng {
class Camera;
class Rigidbody;
class Transform;
}  // namespace eng

namespace game {

class PlayerBall;

class CameraController : public eng::Behaviour {
    ENG_TYPE(CameraController)
public:
    /// The live camera controller; set on creation.
    static inline eng::WorldRef<CameraController> inst;

    eng::Ref<PlayerBall> player;
    eng::Ref<eng::Rigidbody> playerRig;
    eng::Ref<eng::Transform> playerTrans;
    /// State of the vertical smoothing.
    float yVelocity = 0;
    /// Field of view at creation, degrees: the base value.
    float startFieldView = 60;
    /// Extra field of view requested by the ball, degrees.
    float addFieldView = 0;
    eng::Ref<eng::Camera> camera;
    /// The last position the controller placed the camera at.
    eng::Vec3 pos{0};
    eng::Ref<eng::Transform> mTrans;
    /// The scene's fog distances at creation.
    float fogStart = 0;
    float fogend = 300;

    /// Starts following `ball` at the start of a game: puts the camera where the
    /// first follow step holds it (the ball's x and y plus the offset, z the offset
    /// itself), restores field of view, fog and rig, cancels a pending
    /// fly-away and subscribes Success to the live stage's success event.
    void SetPlayer(PlayerBall* ball);
    /// Extra field of view during a pull (0 resets it), degrees.
    void SetFieldView(float value) { addFieldView = value; }
    /// Tweens the camera height to p.y + offset (not below the death line).
    void SetPos(const eng::Vec3& p);
    /// The finish camera move.
    void Success();

    /// The pending fly-away start, or none.
    eng::RoutineHandle FlyAwayHandle() const { return flyAway_; }

    void Reflect(eng::Reflector& r) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void Follow(PlayerBall* ball);
    /// Where following puts the camera for a ball at `ball` and a camera height `y`:
    /// offset in x, z at the offset itself, never below the death line plus the offset.
    eng::Vec3 FollowPosition(const eng::Vec3& ball, float y) const;
    eng::RoutineHandle flyAway_;
};

}  // namespace game
