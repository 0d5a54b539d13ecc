/*
 * Moves the game camera through three phases that share one transform and one field of view.
 * SetPlayer puts everything back and places the camera, fixed steps then track the ball while the
 * stage is in its Starting state, and the stage's success event hands over to timed tweens and,
 * with an end floor, to the rig's animation. Placement and tracking go through the same position
 * helper, so they agree on offsets and on the lowest height. The fog and field of view read on
 * creation are the base that later phases add to or return to.
 */
#include "game/player/camera_controller.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/tween/tween.h"
#include "game/player/player_ball.h"
#include "game/shell/data/player_base_setting.h"
#include "game/ui/static_utils.h"
#include "game/world/stage.h"

namespace game {

namespace {

constexpr float kFinishDropTime = 0.2f;
constexpr float kSwingDelay = 1;
constexpr float kSwingTime = 1;
constexpr float kFieldViewTime = 1;
constexpr float kFlyAwayDelay = 2;
constexpr float kFogPushOut = 2500;
const eng::Vec3 kSwingTurn(10, -20, 0);
const eng::Vec3 kSwingMove(3, 2, 7);

}  // namespace

void CameraController::Reflect(eng::Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("startFieldView", startFieldView);
    r.Field("addFieldView", addFieldView);
    r.Field("yVelocity", yVelocity);
    r.Field("pos", pos);
    r.Field("fogStart", fogStart);
    r.Field("fogend", fogend);
}

void CameraController::Awake() {
    inst = this;
    camera = GetSceneObject()->GetComponent<eng::Camera>();
    // The camera component's own value replaces whatever was loaded into this field.
    if (camera) startFieldView = camera->fieldOfView;
    mTrans = GetTransform();
    pos = mTrans->Position();
    // The scene's own fog: a camera built with its scene wakes before the renderer
    // has taken the new scene's settings.
    eng::RenderSettings settings;
    settings.ReadSceneSettings(GetSceneObject()->GetWorld()->SceneSettings());
    fogStart = settings.fogStartDistance;
    fogend = settings.fogEndDistance;
}

void CameraController::Start() {
    // A ball handed over by SetPlayer before this point is kept; the tag search is only a
    // fallback, and it sets the references without placing the camera.
    if (player) return;
    if (eng::SceneObject* tagged = GetSceneObject()->GetWorld()->FindWithTag("Player")) {
        if (auto* ball = tagged->GetComponent<PlayerBall>()) Follow(ball);
    }
}

void CameraController::Follow(PlayerBall* ball) {
    player = ball;
    playerRig = ball ? ball->Rig() : nullptr;
    playerTrans = ball ? ball->GetTransform() : nullptr;
}

void CameraController::SetPlayer(PlayerBall* ball) {
    if (!ball) return;
    const PlayerBaseSetting& s = *PlayerBaseSetting::inst();
    Follow(ball);
    // The rig goes back first: after a fly-away it is far off, and the camera's
    // world placement below must not move with it when it returns.
    if (eng::Transform* rig = mTrans->Parent()) {
        // A fly-away still waiting has to be cancelled before the reset: firing later, it would
        // switch the animation on again and push the fog out in the middle of the new game.
        if (flyAway_) StaticUtils::StopDelay(flyAway_);
        flyAway_ = {};
        if (auto* animation = rig->GetSceneObject()->GetComponent<eng::Animation>()) animation->SetEnabled(false);
        rig->SetPosition(eng::Vec3(0));
        rig->SetRotation(eng::QuatIdentity());
    }
    // Where the first follow step will hold it (z is the offset itself, not
    // relative to the ball): placed at ball z + offset z, the first frame of
    // every game showed the level from further away than the second.
    pos = FollowPosition(ball->GetTransform()->Position(), ball->GetTransform()->Position().y + s.OffsetToPlayer.y);
    mTrans->SetPosition(pos);
    if (camera) camera->fieldOfView = startFieldView;

    // The subscription goes to the stage that is live at this moment, so the stage must exist
    // before this call.
    if (Stage* stage = Stage::CurWorldInst.Get()) {
        eng::Ref<CameraController> self(this);
        stage->SuccessEvent.Add([self] {
            if (self) self->Success();
        });
    }

    eng::RenderSettings& fog = eng::RenderSettings::Current();
    fog.fogStartDistance = fogStart;
    fog.fogEndDistance = fogend;
    mTrans->SetLocalEulerAngles(s.CameraRotate);
}

void CameraController::FixedUpdate() {
    Stage* stage = Stage::CurWorldInst.Get();
    // In other states the step writes nothing, which leaves height and field of view to the tweens
    // of Success.
    if (!stage || stage->gameState() != GameState::Starting) return;
    const PlayerBaseSetting& s = *PlayerBaseSetting::inst();
    const float step = eng::Time::FixedDeltaTime();

    if (playerTrans) {
        const eng::Vec3 ball = playerTrans->Position();
        // Only the height is smoothed, starting from where the camera really is; x follows the
        // ball at once. yVelocity carries the speed from one step to the next.
        const float y =
            eng::SmoothDamp(mTrans->Position().y, ball.y + s.OffsetToPlayer.y, yVelocity, s.smoothTime, step);
        pos = FollowPosition(ball, y);
        mTrans->SetPosition(pos);
    }
    // The step length serves as the blend factor, so the gap shrinks by a share each step: from 60
    // towards 70 with a step of 0.02, the view goes to 60.2, then 60.396.
    if (camera) camera->fieldOfView = eng::Lerp(camera->fieldOfView, startFieldView + addFieldView, step);
}

eng::Vec3 CameraController::FollowPosition(const eng::Vec3& ball, float y) const {
    const PlayerBaseSetting& s = *PlayerBaseSetting::inst();
    // The limit is applied after smoothing. With a death line at 5 and a y offset of 3, a wanted
    // height of 6 becomes 8.
    if (Stage* stage = Stage::CurWorldInst.Get()) y = std::max(y, stage->DeathHight + s.OffsetToPlayer.y);
    return eng::Vec3(ball.x + s.OffsetToPlayer.x, y, s.OffsetToPlayer.z);
}

void CameraController::SetPos(const eng::Vec3& p) {
    const PlayerBaseSetting& s = *PlayerBaseSetting::inst();
    float target = p.y + s.OffsetToPlayer.y;
    if (Stage* stage = Stage::CurWorldInst.Get()) target = std::max(target, stage->DeathHight + s.OffsetToPlayer.y);
    // pos.y takes the target immediately, while the transform needs fixedMoveTime to get there.
    pos.y = target;
    eng::Tween::MoveY(mTrans.Get(), target, s.fixedMoveTime).SetEase(s.fixedEase);
}

void CameraController::Success() {
    Stage* stage = Stage::CurWorldInst.Get();
    const PlayerBaseSetting& s = *PlayerBaseSetting::inst();
    eng::Transform* self = mTrans.Get();

    if (eng::Transform* finish = stage ? stage->terminusTrans.Get() : nullptr) {
        const eng::Vec3 at = finish->Position() + s.OffsetToPlayer;
        eng::Vec3 now = self->Position();
        // Only x jumps to the finish; the height follows in the short tween below, and z stays as
        // it was.
        self->SetPosition(eng::Vec3(at.x, now.y, now.z));
        eng::Tween::MoveY(self, at.y, kFinishDropTime);
        eng::Tween::Rotate(self, self->LocalEulerAngles() + kSwingTurn, kSwingTime).SetDelay(kSwingDelay);
        // The swing waits until the height tween is over, so the two don't fight over y. With the
        // finish at height 10 and a y offset of 3, the camera reaches 13 after 0.2 s, then goes to
        // 15 between 1 s and 2 s.
        eng::Tween::Move(self, eng::Vec3(at.x, at.y, now.z) + kSwingMove, kSwingTime).SetDelay(kSwingDelay);
    }

    if (camera) {
        eng::Ref<eng::Camera> cam = camera;
        eng::Tween::To(
            self, [cam] { return cam ? cam->fieldOfView : 0.0f; },
            [cam](float v) {
                if (cam) cam->fieldOfView = v;
            },
            startFieldView + s.SuccessFieldViewAdd, kFieldViewTime);
    }

    eng::Transform* rig = self->Parent();
    if (stage && stage->EndFloor() && rig) {
        eng::Ref<eng::Transform> rigRef(rig);
        const float start = fogStart, end = fogend;
        // The delay equals the swing's delay plus its duration, so the rig starts moving when the
        // camera has settled in it. The fog distances are copied from the base values, so repeated
        // finishes don't add up: an end of 300 becomes 2800 each time.
        flyAway_ = StaticUtils::DelayToDo(this, kFlyAwayDelay, [rigRef, start, end] {
            eng::RenderSettings& fog = eng::RenderSettings::Current();
            fog.fogStartDistance = start + kFogPushOut;
            fog.fogEndDistance = end + kFogPushOut;
            if (!rigRef) return;
            if (auto* animation = rigRef->GetSceneObject()->GetComponent<eng::Animation>()) {
                animation->SetEnabled(true);
                animation->Play();
            }
        });
    }
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::CameraController)
