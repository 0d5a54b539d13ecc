#include "game/world/objects/torus.h"

#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/audio/game_sounds.h"
#include "game/shell/data/player_base_setting.h"
#include "game/world/objects/collider_trigger.h"
#include "game/world/objects/glass_block.h"
#include "game/world/play_events.h"
#include "game/world/world_links.h"

namespace game {

void Torus::Awake() {
    BaseObj::Awake();
    eng::Transform* t = GetTransform();
    if (t->ChildCount() == 0) return;
    ColliderTrigger* box = t->GetChild(0)->GetSceneObject()->GetComponent<ColliderTrigger>();
    if (!box) return;
    // The callback holds a Ref and checks it, so a trigger that fires after the ring has gone does
    // nothing.
    eng::Ref<Torus> me(this);
    box->Subscribe([me](eng::Collider* other) {
        if (Torus* ring = me.Get()) ring->Break(other ? other->Tag() : std::string());
    });
}

void Torus::Break(const std::string& tag) {
    eng::SceneObject* self = GetSceneObject();
    std::vector<eng::Collider*> colliders;
    self->GetComponents(colliders);
    for (eng::Collider* c : colliders) c->SetEnabled(false);
    if (tag != "Player" || broken_) return;
    broken_ = true;
    PlayGameSound(GameSound::RingBreak);
    PlayEvents::Note(PlayEvent::RingPassed);
    if (auto* animation = self->GetComponent<eng::Animation>()) animation->Play();
    eng::Destroy(self, kBreakDelay);
    SpawnEffect(kBreakFlashPath, GetTransform()->Position());
    if (InGameWindow* window = InGameWindow::Find()) window->ShowScore(PlayerBaseSetting::inst()->circleAdd, 3);
}

void Torus::OnTriggerEnter(eng::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    WorldBall* ball = WorldBall::Find();
    if (ball && ball->IsSpeedUp() != 0) {
        Break("Player");
        return;
    }
    // The rim's solid colliders may have stopped the ball in this same step: the
    // speed it came in with is the one before the step.
    eng::Rigidbody* body = ball ? ball->Rig() : other->AttachedRigidbody();
    if (body) ThrowBallDown(body, glm::length(body->VelocityBeforeStep()));
}

void Torus::OnCollisionEnter(const eng::Collision& collision) {
    if (!collision.sceneObject || !collision.sceneObject->CompareTag("Player")) return;
    strikeSpeed_ = glm::length(collision.relativeVelocity);
}

void Torus::OnCollisionExit(const eng::Collision& collision) {
    if (!collision.sceneObject || !collision.sceneObject->CompareTag("Player")) return;
    if (collision.impulse == eng::Vec3(0)) return;
    // By the end of the contact the solver has long stopped the ball against the
    // rim: it is thrown back at the speed it struck with (the relative velocity
    // the contact began with).
    // (A contact whose beginning this ring never saw keeps the ball's own speed.)
    WorldBall* ball = WorldBall::Find();
    eng::Rigidbody* body = ball ? ball->Rig() : collision.rigidbody;
    if (body) ThrowBallDown(body, strikeSpeed_ > 0 ? strikeSpeed_ : glm::length(body->Velocity()));
    strikeSpeed_ = 0;
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::Torus)
