// PlayerBall's side of the endings: the floor, water, breaking on a deadly
// object, and the flight into the finish.

#include <algorithm>

#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"
#include "game/audio/game_sounds.h"
#include "game/player/nail.h"
#include "game/player/player_ball.h"
#include "game/progress/user_data.h"
#include "game/shell/data/skins_config.h"
#include "game/ui/static_utils.h"
#include "game/world/play_events.h"
#include "game/world/stage.h"

namespace game {

namespace {

// Handles what happens when the ball meets the floor, water, a deadly object or the finish.
// Touching the floor fails the game through the stage, while water and Death only play effects and
// leave the stage's state alone. Success, raised by the stage event that Reset subscribes to,
// frees the ball from its joint, throws it up from the finish under physics, then takes it over
// with a tween.
constexpr float kFinishHold = 0.8f;
constexpr float kFinishFlight = 0.5f;
constexpr float kDeathEffectLife = 3;
constexpr float kSplashLife = 1;

/// A clone of the effect template at `path` at world position `at`; null when missing.
eng::SceneObject* SpawnEffect(const char* path, eng::Transform* parent, const eng::Vec3& at) {
    eng::SceneObject* original = eng::Resources::Get().LoadPrefab(path);
    if (!original) return nullptr;
    eng::SceneObject* clone = eng::Instantiate(original, parent, false);
    clone->GetTransform()->SetPosition(at);
    return clone;
}

}  // namespace

// Counts only while the stage is in Starting, so a floor contact after the end changes nothing.
// With the fever buff the collider is a trigger, and the death line in Update catches the fall
// instead.
void PlayerBall::OnCollisionEnter(const eng::Collision& collision) {
    if (!collision.sceneObject || !collision.sceneObject->CompareTag("Plane")) return;
    Stage* stage = Stage::CurWorldInst.Get();
    if (stage && stage->gameState() == GameState::Starting) stage->SetGameState(GameState::Fail);
}

void PlayerBall::OnTriggerEnter(eng::Collider* other) {
    if (!other || !other->CompareTag("Water")) return;
    PlayGameSound(GameSound::Water);
    PlayEvents::Note(PlayEvent::Splash);
    if (eng::SceneObject* splash =
            SpawnEffect(kSplashEffectPath, nullptr, mTrans->Position() - eng::Vec3(0, 0.5f, 0))) {
        eng::Destroy(splash, kSplashLife);
    }
}

void PlayerBall::Death() {
    Stage* stage = Stage::CurWorldInst.Get();
    eng::Transform* parent = stage ? stage->GameObjParent.Get() : nullptr;
    eng::SceneObject* broken = SpawnEffect(kDeathEffectPath, parent, mTrans->Position());
    // Hides the pin's object directly, without the Clear call that a launch uses.
    if (nail && nail->go) nail->go->SetActive(false);
    if (broken) eng::Destroy(broken, kDeathEffectLife);
}

void PlayerBall::PocketCoin() { UserData::Inst().AddMoney(1); }

void PlayerBall::Success() {
    Stage* stage = Stage::CurWorldInst.Get();
    if (!stage || !stage->terminusTrans || !rig) return;
    eng::Transform* finish = stage->terminusTrans.Get();

    if (joint) {
        // Letting go of the body first frees the ball at once, whenever the destroyed joint really
        // disappears.
        joint->SetConnectedBody(nullptr);
        eng::Destroy(joint.Get());
        if (nail) nail->Clear();
        joint.Reset();
    }
    mTrans->SetPosition(finish->Position());
    // The flight goes into the level along z, which is frozen during play.
    rig->SetConstraints(eng::kConstraintNone);
    const eng::Vec3 v = rig->Velocity();
    // The least upward speed is what gravity takes away in 0.8 seconds, the length of kFinishHold:
    // at gravity -9.81 that is about 7.85, so the ball hangs near its top when the tween takes
    // over. A faster rise is kept.
    rig->SetVelocity(eng::Vec3(0, std::max(-0.8f * eng::Physics::Gravity().y, v.y), v.z + 3));
    const eng::Vec3 spin = rig->AngularVelocity();

    eng::Ref<PlayerBall> self(this);
    eng::Ref<eng::Transform> finishRef(finish);
    StaticUtils::DelayToDo(this, kFinishHold, [self, finishRef, spin] {
        if (!self || !self->rig) return;
        // Kinematic from here, so gravity and contacts do not fight the tween over the position.
        self->rig->SetKinematic(true);
        // If the finish node has gone during the hold, the target is the ball's own place and it
        // just spins there.
        const eng::Vec3 target = finishRef ? finishRef->Position() + eng::Vec3(0, 0.5f, 5) : self->mTrans->Position();
        eng::Tween::Move(self->mTrans.Get(), target, kFinishFlight)
            .SetEase(eng::Ease::InQuad)
            .OnUpdate([self, spin] {
                if (self) self->mTrans->SetRotation(self->mTrans->Rotation() * eng::QuatFromEuler(spin));
            })
            .OnComplete([self] {
                // Undoes the random tilt that fixing gives to skins marked alwaysFront.
                if (self && self->curSkinsConfig && self->curSkinsConfig->alwaysFront && self->mode) {
                    self->mode->SetEulerAngles(eng::Vec3(0));
                }
            });
    });
}

}  // namespace game
