/*
 * Decides whether the ball breaks the ring or is thrown down by it. The opening's trigger,
 * subscribed in Awake, leads to Break, as does a boosted ball touching the ring's own trigger.
 * Other player contacts with the ring end in ThrowBallDown.
 */
#include "game/world/objects/torus.h"

#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/audio/game_sounds.h"
#include "game/player/player_ball.h"
#include "game/player/player_base_setting.h"
#include "game/world/objects/collider_trigger.h"
#include "game/world/objects/glass_block.h"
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
    // Done before the tag test, so whatever passes the opening switches off the ring's own
    // colliders, and the ball is not thrown down while the break plays.
    for (eng::Collider* c : colliders) c->SetEnabled(false);
    if (tag != "Player" || broken_) return;
    // The ring stays for another 0.3 s and the opening's trigger sits on a child, so a second
    // report could still arrive; this flag stops it from scoring twice.
    broken_ = true;
    PlayGameSound(GameSound::RingBreak);
    if (auto* animation = self->GetComponent<eng::Animation>()) animation->Play();
    eng::Destroy(self, kBreakDelay);
    SpawnEffect(kBreakFlashPath, GetTransform()->Position());
    if (InGameWindow* window = InGameWindow::Find()) window->ShowScore(PlayerBaseSetting::inst()->circleAdd, 3);
}

void Torus::OnTriggerEnter(eng::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    PlayerBall* ball = PlayerBall::inst.Get();
    if (ball && ball->IsSpeedUp() != 0) {
        Break("Player");
        return;
    }
    // Without a PlayerBall instance the body attached to the touching collider is thrown instead.
    ThrowBallDown(ball ? ball->Rig() : other->AttachedRigidbody());
}

void Torus::OnCollisionExit(const eng::Collision& collision) {
    if (!collision.sceneObject || !collision.sceneObject->CompareTag("Player")) return;
    // A contact that passed on no impulse was not a strike, so the ball keeps its motion.
    if (collision.impulse == eng::Vec3(0)) return;
    PlayerBall* ball = PlayerBall::inst.Get();
    ThrowBallDown(ball ? ball->Rig() : collision.rigidbody);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::Torus)
