// PlayerBall: creation, skin, reset and fixing. The pull and launch are in
// player_ball_control.cpp, the contacts, death and finish in player_ball_contact.cpp.

#include "game/player/player_ball.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/trail_renderer.h"
#include "game/audio/game_sounds.h"
#include "game/player/nail.h"
#include "game/player/player_feedback.h"
#include "game/progress/user_data.h"
#include "game/shell/data/obj_setting.h"
#include "game/shell/data/player_base_setting.h"
#include "game/shell/data/skins_config.h"
#include "game/ui/play_pause.h"
#include "game/ui/static_utils.h"
#include "game/world/base_obj.h"
#include "game/world/objects/move_obj.h"
#include "game/world/objects/winnower.h"
#include "game/world/play_events.h"
#include "game/world/stage.h"

namespace game {

namespace {

// Builds the ball from its template, dresses it in the chosen skin and pins it to the level.
// Create clones the template, then calls Reskin and Reset; Reset moves the ball to its start or
// relive point and ends in Insertion, which a press also calls. Insertion casts a ray along +z
// and, when the object there accepts the pin, holds the ball with a joint and sets isFixed. It
// also leaves fixedRotate and fixedShake for the drag and wobble code. Awake has to find the body
// and model holder first, since the other steps work on them.
constexpr float kRayLength = 10;
constexpr int kDefaultLayerMask = 1;
constexpr float kNailClearAfterEmpty = 0.05f;
constexpr float kNailClearAfterRefusal = 0.02f;
constexpr float kHoleSize = 0.2f;
// The fixing ray runs along +z, so a small step along -z lifts decals and effects off the hit
// surface towards the ball.
constexpr eng::Vec3 kInFront(0, 0, -0.1f);

/// The level object whose body the hit collider belongs to, or null.
BaseObj* HitObject(const eng::RaycastHit& hit) {
    // The component is looked up on the rigid body's object, not the collider's, so a compound
    // object is found through any of its colliders.
    return hit.rigidbody ? hit.rigidbody->GetSceneObject()->GetComponent<BaseObj>() : nullptr;
}

/// `name` with every "#" replaced by "_" + number.
std::string TrailName(const std::string& name, int64_t number) {
    std::string out;
    for (char c : name) {
        // For example "spark#" with number 3 becomes "spark_3"; a name without "#" comes back
        // unchanged.
        if (c == '#') out += "_" + std::to_string(number);
        else out += c;
    }
    return out;
}

}  // namespace

// References that Awake looks up (rig, collider, mTrans, mode) or that are made at run time
// (joint, skinTrans, trailEffect) are not listed here.
void PlayerBall::Reflect(eng::Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("effect", effect);
    r.Field("nail", nail);
    r.Field("normalFixedEffect", normalFixedEffect);
    r.Field("isFixed", isFixed);
    r.Field("isSpeedUp", isSpeedUp);
    r.Field("isDrag", isDrag);
    r.Field("canLaunch", canLaunch);
    r.Field("isFrist", isFrist);
    r.Field("shouldMove", shouldMove);
    r.Field("canDownMove", canDownMove);
    r.Field("actualMove", actualMove);
    r.Field("timeCoolTime", timeCoolTime);
    r.Field("fixedShake", fixedShake);
    r.Field("nailIsClear", nailIsClear);
}

void PlayerBall::Awake() {
    inst = this;
    WorldBall::Register(this, this);
    PlayPause::OnHold(this, [this] { CancelPull(); });
    eng::SceneObject* self = GetSceneObject();
    rig = self->GetComponent<eng::Rigidbody>();
    collider = self->GetComponent<eng::Collider>();
    mTrans = GetTransform();
    // Child order in the template matters: the first child is taken as the model holder, whatever
    // its name.
    if (mTrans->ChildCount() > 0) mode = mTrans->GetChild(0);
    // A missing part is only logged. Reset, Insertion and Update return early without a body, and
    // Reskin without a model holder.
    if (!rig || !collider || !mode) {
        eng::Log::Error("PlayerBall: the ball needs a rigid body, a collider and a model holder as its first child");
    }
    // Matches the strongest launch spin, 13 with the fever buff; Launch adds its spin to what the
    // ball already has, and this caps the sum.
    if (rig) rig->SetMaxAngularVelocity(13);
}

PlayerBall* PlayerBall::Create() {
    eng::SceneObject* original = eng::Resources::Get().LoadPrefab(kTemplatePath);
    if (!original) {
        eng::Log::Error(std::string("PlayerBall: the ball template ") + kTemplatePath + " is missing");
        return nullptr;
    }
    eng::SceneObject* clone = eng::Instantiate(original);
    PlayerBall* ball = clone ? clone->GetComponentInChildren<PlayerBall>(true) : nullptr;
    if (!ball) {
        eng::Log::Error(std::string("PlayerBall: the template ") + kTemplatePath + " has no PlayerBall");
        // The clone already stands in the world, so it is removed before reporting failure.
        if (clone) eng::DestroyImmediate(clone);
        return nullptr;
    }
    // Reskin goes first because the fixing inside Reset reads curSkinsConfig, and Reset clears the
    // trails that Reskin has just switched on.
    ball->Reskin();
    ball->Reset(false);
    return ball;
}

void PlayerBall::Reskin() {
    if (!mode) return;
    if (skinTrans) eng::Destroy(skinTrans->GetSceneObject());
    skinTrans.Reset();

    const std::string key = UserData::UsedSkinKey();
    const int colorIndex = UserData::UsedSkinColor();
    curSkinsConfig = SkinsConfig::Tem(key);

    eng::Resources& resources = eng::Resources::Get();
    const std::string modelPath = UserData::UsedSkinPath();
    if (eng::SceneObject* model = modelPath.empty() ? nullptr : resources.LoadPrefab(modelPath)) {
        eng::SceneObject* clone = eng::Instantiate(model, mode);
        clone->GetTransform()->SetLocalPosition(eng::Vec3(0));
        clone->GetTransform()->SetLocalRotation(eng::QuatIdentity());
        skinTrans = clone->GetTransform();
    } else {
        eng::Log::Error("PlayerBall: no ball model for skin " + key + " colour " + std::to_string(colorIndex));
    }

    if (trailEffect) eng::Destroy(trailEffect.Get());
    trailEffect.Reset();

    // The first skin in its first colour uses the trail renderer on the model holder itself. Other
    // skins and colours switch that off and get a trail effect clone instead, so the two never
    // show together.
    if (key == UserData::kFirstSkinKey && colorIndex == 0) {
        SetTrailEnabled(true);
        return;
    }
    SetTrailEnabled(false);
    // An unknown skin key leaves the ball without a trail, as there is no row to name one.
    if (!curSkinsConfig) return;
    // Colour indexes start at 0 but the effect names count from 1, so colour 2 loads the name
    // ending in "_3".
    const std::string path =
        std::string(feverEffectPath) + TrailName(curSkinsConfig->trailEffect, static_cast<int64_t>(colorIndex) + 1);
    if (eng::SceneObject* trail = resources.LoadPrefab(path)) {
        trailEffect = eng::Instantiate(trail, mode);
    } else {
        eng::Log::Error("PlayerBall: the trail effect " + path + " is missing");
    }
}

void PlayerBall::Reset(bool isContinue) {
    if (!rig) return;
    const PlayerBaseSetting& setting = *PlayerBaseSetting::inst();
    Stage* stage = Stage::CurWorldInst.Get();

    // Insertion does nothing while isFixed is set, so the old pin state must be cleared before the
    // call below.
    isFixed = false;
    // Kinematic during the move, so the body is not simulated until it has been placed and pinned.
    rig->SetKinematic(true);
    DropPull();

    const eng::Vec3 first = setting.BallFirstPos;
    eng::Vec3 p = first;
    if (isContinue) {
        p.y = first.y + (stage ? stage->RevievHight : 0);
        eng::RaycastHit hit;
        // Looks for a level object behind the relive point. One that accepts pins keeps the point
        // as it is; one that refuses would let the ball drop at once.
        if (eng::Physics::Raycast(p, eng::Vec3(0, 0, 1), hit, kRayLength, kDefaultLayerMask)) {
            // A refusing object behind the relive point: start just above it.
            BaseObj* obj = HitObject(hit);
            if (obj && obj->canPrick != PrickType::CanPrick) {
                // Half the scale reaches the top of a shape one unit tall, and 0.5 more makes room
                // for the ball: centre 10 with scale 2 gives 11.5.
                const float top = hit.transform->Position().y + hit.transform->LocalScale().y * 0.5f + 0.5f;
                p = eng::Vec3(first.x, top, first.z);
            }
        } else if (stage && stage->refreshDeathLine) {
            eng::RaycastHit up;
            // Nothing behind the point: searches up to 50 units upward along x = 0, z = 0 and puts
            // the ball 0.5 above the point hit, at that object's x. When this misses too, the
            // relive height stays.
            if (eng::Physics::Raycast(eng::Vec3(0, p.y, 0), eng::Vec3(0, 1, 0), up, 50, kDefaultLayerMask)) {
                p = eng::Vec3(up.transform->Position().x, up.point.y + 0.5f, first.z);
            }
        } else {
            p = first;
        }
    }

    mTrans->SetPosition(p);
    // Success lifts all constraints for the finish flight, so the freeze in z has to be set again
    // for each attempt.
    rig->SetConstraints(eng::kFreezePositionZ);
    mTrans->SetRotation(eng::QuatIdentity());
    if (joint) {
        // Removed immediately, so the old joint cannot still hold the ball when Insertion adds a
        // new one and the body wakes.
        eng::DestroyImmediate(joint.Get());
        joint.Reset();
    }
    Insertion();
    rig->SetKinematic(false);
    // Done after the move; otherwise the trail would draw a streak from the old position to the
    // new one.
    ClearTrails();
    isFrist = true;
    SubscribeSuccess();
}

void PlayerBall::SubscribeSuccess() {
    Stage* stage = Stage::CurWorldInst.Get();
    if (!stage) return;
    // The stage may raise the event after the ball is destroyed; the reference then reads null and
    // the handler does nothing.
    eng::Ref<PlayerBall> self(this);
    stage->SuccessEvent.Add([self] {
        if (self) self->Success();
    });
}

void PlayerBall::Insertion() {
    if (isFixed || !rig) return;
    // The pin shows before the outcome is known; a miss or a refusal takes it away again after a
    // short delay.
    if (nail) nail->Fixed();

    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(mTrans->Position(), eng::Vec3(0, 0, 1), hit, kRayLength, kDefaultLayerMask)) {
        // Empty space: only flash the pin; one pending removal is enough.
        if (nailIsClear) {
            nailIsClear = false;
            eng::Ref<PlayerBall> self(this);
            StaticUtils::DelayToDo(this, kNailClearAfterEmpty, [self] {
                if (self->nail) self->nail->Clear();
                self->nailIsClear = true;
            });
        }
        return;
    }
    if (!hit.rigidbody) {
        eng::Log::Error("PlayerBall: the fixing ray hit " + hit.collider->GetSceneObject()->Name() +
                        ", which has no rigid body");
        return;
    }
    BaseObj* obj = HitObject(hit);
    if (!obj) return;

    // The object itself decides. On refusal the ball stops dead but isFixed stays false, so it
    // falls from rest.
    if (!obj->OnFixed(hit.point)) {
        rig->SetVelocity(eng::Vec3(0));
        eng::Ref<PlayerBall> self(this);
        StaticUtils::DelayToDo(this, kNailClearAfterRefusal, [self] {
            if (self->nail) self->nail->Clear();
        });
        return;
    }

    // The ball sticks.
    if (auto* mover = dynamic_cast<MoveObj*>(obj); mover && mover->isMove) PlayEvents::Note(PlayEvent::MoverRidden);
    if (dynamic_cast<Winnower*>(obj)) PlayEvents::Note(PlayEvent::FanHeld);
    // Read before the velocity is zeroed on the next line, because the wobble's size depends on
    // it.
    const float arrivalSpeed = rig->Velocity().y;
    rig->SetVelocity(eng::Vec3(0));
    isFixed = true;

    eng::SceneObject* holder = hit.rigidbody->GetSceneObject();
    // The joint lives on the level object, not on the ball, so releasing the ball means destroying
    // a component over there.
    joint = holder->AddComponent<eng::FixedJoint>();
    joint->SetConnectedBody(rig.Get());

    Stage* stage = Stage::CurWorldInst.Get();
    eng::Transform* hitNode = hit.transform;
    if (eng::SceneObject* hole = ObjSetting::inst()->HolePrefab.Get()) {
        eng::SceneObject* decal = eng::Instantiate(hole, hitNode);
        eng::Transform* t = decal->GetTransform();
        t->SetPosition(hit.point + kInFront);
        t->SetRotation(eng::QuatIdentity());
        const eng::Vec3 scale = hitNode->LossyScale();
        // Dividing by the parent's world scale keeps the hole 0.2 units wide on an object of any
        // size: scale 4 gives a local 0.05. A zero scale would divide by zero, so that axis uses
        // 0.2 directly.
        t->SetLocalScale(eng::Vec3(scale.x != 0 ? kHoleSize / scale.x : kHoleSize,
                                   scale.y != 0 ? kHoleSize / scale.y : kHoleSize, 1));
        if (stage && stage->SubHightObj) stage->SubHightObj->push_back(decal);
    }
    if (normalFixedEffect) {
        eng::Transform* parent = stage ? stage->GameObjParent.Get() : nullptr;
        eng::SceneObject* fx = eng::Instantiate(normalFixedEffect.Get(), parent, false);
        fx->GetTransform()->SetPosition(hit.point + kInFront);
    }
    if (curSkinsConfig && curSkinsConfig->alwaysFront && mode) {
        mode->SetEulerAngles(eng::Vec3(eng::Random::Range(-20.0f, 20.0f), 0, 0));
    }
    // Taken after the random tilt above, so a drag tilts the model from this pose instead of
    // snapping it upright.
    if (mode) fixedRotate = mode->LocalRotation();
    const float maxFouce = PlayerBaseSetting::inst()->MaxFouce;
    // Grows with arrival speed up to 1.2: with MaxFouce 20, arriving at 5 gives 0.3, and 20 or
    // more gives 1.2.
    const float amplitude = maxFouce > 0 ? 1.2f * std::min(1.0f, std::abs(arrivalSpeed) / maxFouce) : 1.2f;
    // x = 0 restarts the wobble clock that Update advances.
    fixedShake = eng::Vec2(0, amplitude);
    Vibrate();
    PlayGameSound(GameSound::Pin);
}

void PlayerBall::SetTrailEnabled(bool on) {
    if (!mode) return;
    if (auto* trail = mode->GetSceneObject()->GetComponent<eng::TrailRenderer>()) trail->SetEnabled(on);
}

void PlayerBall::ClearTrails() {
    std::vector<eng::TrailRenderer*> trails;
    GetSceneObject()->GetComponentsInChildren(trails);
    for (eng::TrailRenderer* trail : trails) {
        if (trail->IsActiveAndEnabled()) trail->Clear();
    }
}

// The ball may be pinned at any rotation, so a world-space pull has to be turned into its axes or
// the model would move sideways.
eng::Vec3 PlayerBall::ToBallLocal(const eng::Vec3& v) const { return mTrans->InverseTransformDirection(v); }

}  // namespace game

ENG_REGISTER_COMPONENT(game::PlayerBall)
