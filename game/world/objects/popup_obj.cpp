/*
 * Scrolls the outline's texture until the player leaves the trigger moving upward, then swaps the
 * outline for the solid parts and grows the cube by a tween. Awake looks up the child parts that
 * the later steps use. The outline's active state doubles as the record of whether the block has
 * popped, so it rises once.
 */
#include "game/world/objects/popup_obj.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "game/audio/game_sounds.h"
#include "game/world/play_events.h"
#include "game/world/world_links.h"

namespace game {

void PopupObj::Awake() {
    BaseObj::Awake();
    eng::SceneObject* self = GetSceneObject();
    if (auto* found = self->GetComponentInChildren<eng::LineRenderer>(true)) {
        line = found;
        linemat = found->GetMaterial(0);
    }
    cube = GetTransform()->Find("Cube");
    colliderCube = GetTransform()->Find("Collider");
}

bool PopupObj::IsOutline() const { return line && line->GetSceneObject()->ActiveSelf(); }

void PopupObj::Update() {
    // linemat is a raw pointer that lives with the renderer, so line has to be checked before it
    // is used.
    if (!line || !linemat) return;
    offsetX += eng::Time::DeltaTime();
    linemat->SetTextureOffset("_MainTex", eng::Vec2(offsetX, 0));
}

void PopupObj::OnTriggerExit(eng::Collider* other) {
    if (!other || !other->CompareTag("Player") || !IsOutline()) return;
    WorldBall* ball = WorldBall::Find();
    eng::Rigidbody* body = ball ? ball->Rig() : other->AttachedRigidbody();
    if (!body || !(body->Velocity().y > 1)) return;
    PopUp();
}

// Call only while IsOutline holds: line is used here without a check, and hiding it is what blocks
// a second pop.
void PopupObj::PopUp() {
    PlayGameSound(GameSound::Popup);
    PlayEvents::Note(PlayEvent::PopupRisen);
    line->GetSceneObject()->SetActive(false);
    if (colliderCube) colliderCube->GetSceneObject()->SetActive(true);
    eng::Transform* c = cube.Get();
    if (!c) return;
    c->GetSceneObject()->SetActive(true);
    const eng::Vec3 s = c->LocalScale();
    c->SetLocalScale(eng::Vec3(s.x, s.y, 0));
    // The face at local z = S.z / 2 stays put while the block grows towards the camera.
    eng::Ref<eng::Transform> grow(c);
    // With s.z = 2 the centre moves from z 1 at scale 0 to z 0 at full scale, keeping the far face
    // at 1. The Ref covers a cube destroyed during the tween.
    eng::Tween::LocalScaleZ(c, s.z, kGrowTime).OnUpdate([grow, s] {
        if (eng::Transform* t = grow.Get()) t->SetLocalPosition(eng::Vec3(0, 0, (s.z - t->LocalScale().z) * 0.5f));
    });
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::PopupObj)
