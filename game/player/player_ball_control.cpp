// PlayerBall under the player's finger: press, drag, release, the launch, the
// fever buff and the per-frame shake, wobble and cool-down.

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/trail_renderer.h"
#include "engine/tween/tween.h"
#include "game/audio/game_sounds.h"
#include "game/player/camera_controller.h"
#include "game/player/nail.h"
#include "game/player/player_ball.h"
#include "game/player/player_feedback.h"
#include "game/shell/data/calm_mode.h"
#include "game/shell/data/player_base_setting.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_pointer_event.h"
#include "game/world/play_events.h"
#include "game/world/stage.h"
#include "game/world/world_links.h"

namespace game {

namespace {

// Turns a press, drag and release into a launch. OnPointerDown pins the ball and measures the room
// below it, OnDrag stores the pull, and Update draws it on the model and the pin each frame.
// OnPointerUp decides whether the pull is long enough and starts a short return tween, whose
// completion calls Launch. The fever buff runs alongside: AddBuffe arms it, Launch marks it in
// flight, and Update ends it near the top.
constexpr float kReturnTime = 0.1f;
constexpr float kMaxTiltDegrees = 30;
constexpr float kPushAway = 1.1f;
constexpr float kShakeStep = 0.1f;
constexpr float kWobbleSeconds = 5;
constexpr float kDeathLineMargin = 0.52f;

void RequestFieldView(float value) {
    if (CameraController* camera = CameraController::inst.Get()) camera->SetFieldView(value);
}

}  // namespace

// One swing takes about 0.39 seconds, and after one second some 37% of the amplitude is left.
float PlayerBall::GetInterpolation(float x, float y) { return std::exp(-x) * std::sin(16 * x) * y; }

void PlayerBall::Start() { SubscribeTouch(); }

bool PlayerBall::IsOnTouchRelay() const { return static_cast<bool>(touchRelay_); }

void PlayerBall::SubscribeTouch() {
    // Inst, not GetInst: a run without a UI root (headless test-play) must not
    // get one just for the ball; BallTouchFeed serves it there.
    UIManager* ui = UIManager::Inst.Get();
    UiPointerEvent* relay = ui ? ui->TouchEvent.Get() : nullptr;
    // Without a relay nothing is subscribed, and a second call cannot add the handlers twice.
    if (!relay || touchRelay_) return;
    // The relay outlives scene loads; the handlers check that the ball still exists.
    eng::Ref<PlayerBall> self(this);
    touchListeners_[0] = relay->onPointerDown.AddListener([self](eng::PointerEventData& e, UiPointerEvent*) {
        if (self) self->OnPointerDown(e.position);
    });
    touchListeners_[1] = relay->onPointerUp.AddListener([self](eng::PointerEventData& e, UiPointerEvent*) {
        if (self) self->OnPointerUp(e.position);
    });
    touchListeners_[2] = relay->onDrag.AddListener([self](eng::PointerEventData& e, UiPointerEvent*) {
        if (self) self->OnDrag(e.position);
    });
    touchRelay_ = relay;
}

void PlayerBall::OnDestroy() {
    // The relay may already be gone at shutdown; only a live one is asked to drop the handlers.
    if (UiPointerEvent* relay = touchRelay_.Get()) {
        relay->onPointerDown.RemoveListener(touchListeners_[0]);
        relay->onPointerUp.RemoveListener(touchListeners_[1]);
        relay->onDrag.RemoveListener(touchListeners_[2]);
    }
    touchRelay_.Reset();
}

void PlayerBall::OnPointerDown(const eng::Vec2& screenPosition) {
    pullCancelled_ = false;
    startY = screenPosition.y;
    // Also disarms a return tween still running, since Launch checks this flag when the tween
    // completes.
    canLaunch = false;
    shouldMove = 0;
    actualMove = eng::Vec3(0);
    if (timeCoolTime > 0) return;

    Insertion();
    eng::RaycastHit hit;
    const eng::Vec3 at = mTrans->Position();
    // The 0.5 leaves room for the ball's lower half: ball at 5 and ground at 3 give -1.5. Closer
    // than 0.5 the result is positive, which OnDrag treats as no room. With no ground within 10
    // units the limit is -10.
    canDownMove = eng::Physics::Raycast(at, eng::Vec3(0, -1, 0), hit, 10, 1) ? hit.point.y - at.y + 0.5f : -10.0f;
}

void PlayerBall::OnDrag(const eng::Vec2& screenPosition) {
    if (pullCancelled_) return;
    isDrag = true;
    if (!isFixed) return;
    const PlayerBaseSetting& s = *PlayerBaseSetting::inst();
    const float d = s.BallFouceMoveDis;
    const float g = s.ShakeThreshold();

    shouldMove = std::min(s.GetBallMoveY(startY, screenPosition.y), 0.0f);
    // Only the visible displacement stops at the ground. shouldMove keeps the full pull and sets
    // the launch speed, so a ball close to the floor can still be shot hard: limit -1.5 and pull
    // -2 show 1.5 but launch with 2. The inner min keeps the clamp's lower bound at or below its
    // upper one.
    actualMove.y = std::clamp(shouldMove, std::min(canDownMove, 0.0f), 0.0f);
    const float k = std::min(d > 0 ? std::abs(actualMove.y / d) : 1.0f, 1.0f);
    actualMove.z = kPushAway * k;
    // Built from the stored pose each time, so repeated drag events do not add up their tilts.
    if (mode) mode->SetLocalRotation(eng::QuatAngleAxis(-kMaxTiltDegrees * k, eng::Vec3(1, 0, 0)) * fixedRotate);

    if (-shouldMove > g) {
        const float widen = isSpeedUp == 1 ? s.BuffFieldViewAdd : s.FieldViewAdd;
        const float span = d * (1 - s.StartShakeRatio);
        // The view widens from the shake threshold on and stops at the full amount: with d = 2, g
        // = 0.5 and a ratio of 0.25 the span is 1.5, so a pull of 1.25 gives half.
        RequestFieldView(widen * (span > 0 ? std::min(1.0f, (-shouldMove - g) / span) : 1.0f));
    } else {
        RequestFieldView(0);
    }
}

void PlayerBall::OnPointerUp(const eng::Vec2& screenPosition) {
    isDrag = false;
    if (pullCancelled_) {
        // The flag is used up by the release of the cancelled press.
        pullCancelled_ = false;
        return;
    }
    if (!isFixed || !mode) return;
    const PlayerBaseSetting& s = *PlayerBaseSetting::inst();

    canLaunch = false;
    shouldMove = std::min(s.GetBallMoveY(startY, screenPosition.y), 0.0f);
    // Pulls are negative, so a longer one is smaller: with MinMove at -0.2, -0.3 launches and -0.2
    // does not. A short pull still springs back, but Launch then returns and the ball stays
    // pinned.
    if (shouldMove < s.MinMove) {
        canLaunch = true;
        RequestFieldView(0);
        timeCoolTime = CoolTime;
        if (isFrist) {
            // Looked up at the moment of the shot: a window destroyed or hidden since
            // is never called.
            UIManager* manager = UIManager::GetInst(true);
            if (InGameWindow* ui = manager ? manager->FindWindow<InGameWindow>() : nullptr) ui->BallShot();
        }
        isFrist = false;
    }

    // A previous release's return finishes now, and may launch with the current pull.
    eng::Tween::CompleteAll(mode.Get());

    eng::Ref<PlayerBall> self(this);
    eng::Transform* model = mode.Get();
    // Only returnPull_ runs down to 0; shouldMove keeps the full pull, which Launch needs when the
    // return ends. Both tweens target the model, so killing or completing its tweens reaches them
    // together.
    eng::Tween::Value(shouldMove, 0, kReturnTime,
                      [self](float m) {
                          if (self) self->returnPull_ = m;
                      })
        .SetEase(eng::Ease::Linear)
        .SetTarget(model);
    eng::Tween::LocalMove(model, eng::Vec3(0), kReturnTime)
        .OnUpdate([self] {
            if (!self || !self->nail || !self->mode) return;
            // The distance the model still has to travel home is given to the pin as a downward
            // bend, so the pin straightens with it.
            const float back = glm::length(self->mode->LocalPosition());
            self->nail->Refresh(eng::Vec3(0, -back, 0), self->returnPull_);
        })
        .OnComplete([self] {
            if (self) self->Launch();
        });
}

void PlayerBall::DropPull() {
    isDrag = false;
    shouldMove = 0;
    actualMove = eng::Vec3(0);
    if (mode) {
        // Killed rather than completed, because completing the return would call Launch.
        eng::Tween::KillAll(mode.Get());
        mode->SetLocalPosition(eng::Vec3(0));
    }
    RequestFieldView(0);
}

void PlayerBall::CancelPull() {
    // Only a press still held has a pull to lose; a release already under way
    // (the model springing back) launches as it would have.
    if (!isDrag && !eng::Input::PointerHeld()) return;
    // Makes the remaining drags and the release of this press do nothing; a new press clears it.
    pullCancelled_ = true;
    DropPull();
}

void PlayerBall::Launch() {
    if (!canLaunch) return;
    const PlayerBaseSetting& s = *PlayerBaseSetting::inst();
    // Stops Update from placing the model for a pinned ball and lets the next press fix it again.
    isFixed = false;
    if (nail) nail->Clear();
    if (joint) {
        joint->SetConnectedBody(nullptr);
        eng::Destroy(joint.Get());
        joint.Reset();
    }
    Vibrate();
    PlayGameSound(GameSound::Launch);

    const bool buffed = isSpeedUp == 1;
    // Set, not added, so the shot is straight up and depends on the pull alone.
    rig->SetVelocity(eng::Vec3(0, s.DisToFouce(-shouldMove, buffed), 0));
    const float d = s.BallFouceMoveDis;
    const float full = buffed ? 13.0f : 11.0f;
    // Spin runs from 3 to 11, or to 13 with the buff: half of the full pull without it gives 3 + 8
    // × 0.5 = 7.
    const float spin = 3 + (full - 3) * std::min(1.0f, d > 0 ? std::abs(shouldMove / d) : 1.0f);
    rig->AddTorque(eng::Vec3(spin, 0, 0), eng::ForceMode::VelocityChange);
    if (buffed) {
        // Set after the upward speed, so Update does not see a buffed ball at rest and end the
        // buff at once.
        isSpeedUp = 2;
        PlayEvents::Note(PlayEvent::FeverLaunch);
    }
}

void PlayerBall::AddBuffe() {
    // Only an armed buff is ignored; one in flight can be armed again and then lasts until the
    // next launch's top.
    if (isSpeedUp == 1) return;
    isSpeedUp = 1;
    PlayGameSound(GameSound::FeverBoost);
    if (collider) collider->SetTrigger(true);
    if (effect) effect->SetActive(true);
    // A ball has either a skin trail effect or the holder's own trail, so one branch covers what
    // is showing.
    if (trailEffect) trailEffect->SetActive(false);
    else SetTrailEnabled(false);
}

void PlayerBall::RemoveBuffe() {
    isSpeedUp = 0;
    if (collider) collider->SetTrigger(false);
    if (effect) effect->SetActive(false);
    if (trailEffect) trailEffect->SetActive(true);
    else SetTrailEnabled(true);
}

void PlayerBall::Update() {
    if (!rig) return;
    const float dt = eng::Time::DeltaTime();
    const PlayerBaseSetting& s = *PlayerBaseSetting::inst();

    timeCoolTime -= dt;
    // An upward speed this small means the rise is over, so the ball turns solid again before it
    // falls.
    if (isSpeedUp == 2 && rig->Velocity().y <= 0.05f) RemoveBuffe();

    if (isFixed && isDrag) {
        const float d = s.BallFouceMoveDis;
        const float g = s.ShakeThreshold();
        // Shaking starts at the threshold: with d = 2, g = 0.5 and a pull of 1.25 it is 0.5, a
        // step of 0.05.
        const float a = d - g > 0 ? std::max(-shouldMove - g, 0.0f) / (d - g) : 0.0f;
        // Calm mode keeps the pull still, yet draws the same numbers: the game's
        // random sequence must not depend on a comfort switch.
        const int b = eng::Random::Range(-1, 1);
        const int c = eng::Random::Range(-1, 1);
        const float jitter = CalmMode::On() ? 0.0f : a * kShakeStep;
        const eng::Vec3 moved = actualMove + eng::Vec3(jitter * b, 0, jitter * c);
        if (nail) nail->Refresh(moved, shouldMove);
        // The pin takes the displacement in world directions, but the model's local position needs
        // the ball's axes.
        if (mode) mode->SetLocalPosition(ToBallLocal(moved));
    } else if (isFixed && !isDrag && !canLaunch) {
        fixedShake.x += dt;
        // By five seconds the wobble has faded below 1% of its amplitude, so nothing more is
        // written.
        if (fixedShake.x < kWobbleSeconds) {
            const float wobble = GetInterpolation(fixedShake.x, fixedShake.y);
            if (nail) nail->Refresh(eng::Vec3(0, wobble, 0), wobble);
            if (mode) mode->SetLocalPosition(ToBallLocal(eng::Vec3(0, wobble, 0)));
        }
    }

    // The death line.
    Stage* stage = Stage::CurWorldInst.Get();
    // The ball's centre fails 0.52 above the line: with DeathHight 2, anything below 2.52. The
    // state check keeps this from firing again once the game has ended.
    if (stage && stage->gameState() == GameState::Starting &&
        mTrans->Position().y - kDeathLineMargin < stage->DeathHight) {
        stage->SetGameState(GameState::Fail);
    }
}

}  // namespace game
