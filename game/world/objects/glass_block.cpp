#include "game/world/objects/glass_block.h"

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/render/renderer.h"
#include "engine/split/world_uv_mapper.h"
#include "game/audio/game_sounds.h"
#include "game/world/objects/shatter_obj.h"
#include "game/world/play_events.h"
#include "game/world/stage.h"
#include "game/world/world_links.h"

namespace game {

namespace {
// Impulse per unit of the piece's offset from the block centre.
constexpr float kPieceImpulse = 40;
constexpr float kPieceSpin = 10;
// A throw-back slower than this is the ball settling against a rim, not a bounce.
constexpr float kSpringSoundSpeed = 1;
}  // namespace

void ThrowBallDown(eng::Rigidbody* ball, float speed) {
    if (!ball) return;
    if (speed > kSpringSoundSpeed) PlayGameSound(GameSound::Spring);
    ball->SetVelocity(eng::Vec3(0, -0.8f * speed, 0));
}

void ThrowPiece(eng::Rigidbody* blockBody, eng::SceneObject* piece, bool freeAll) {
    if (!blockBody || !piece) return;
    eng::Rigidbody* body = piece->GetComponent<eng::Rigidbody>();
    if (!body) return;
    body->SetKinematic(false);
    body->SetUseGravity(true);
    body->SetMass(1);
    if (freeAll) body->SetConstraints(eng::kConstraintNone);
    // Stays zero when the piece has no mesh, and such a piece gets no outward push, only gravity
    // and spin.
    eng::Vec3 centre(0);
    if (eng::MeshFilter* filter = piece->GetComponent<eng::MeshFilter>(); filter && filter->SharedMesh()) {
        centre = filter->SharedMesh()->GetBounds().center;
    }
    body->SetCenterOfMass(centre);
    // A mesh centre of (0.5, 0, 0) gives an impulse of 20 along x, which at the mass of 1 set
    // above adds 20 units per second.
    body->AddForce(centre * kPieceImpulse, eng::ForceMode::Impulse);
    body->SetAngularVelocity(piece->GetTransform()->Forward() * eng::Random::Range(-kPieceSpin, kPieceSpin));
}

void GlassBlock::OnCollisionEnter(const eng::Collision& collision) {
    if (!collision.sceneObject || !collision.sceneObject->CompareTag("Player")) return;
    if (!Stage::CurWorldInst || GetSceneObject()->IsDestroying()) return;
    WorldBall* ball = WorldBall::Find();
    // The message comes after the solver has already stopped the ball against the
    // pane, so its velocity now reads about zero: the speed it struck with is the
    // pair's relative velocity before the step.
    ThrowBallDown(ball ? ball->Rig() : collision.rigidbody, glm::length(collision.relativeVelocity));
    Shatter();
}

void GlassBlock::OnTriggerEnter(eng::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    if (!Stage::CurWorldInst || GetSceneObject()->IsDestroying()) return;
    Shatter();
}

void GlassBlock::Shatter() {
    PlayGameSound(GameSound::GlassBreak);
    PlayEvents::Note(PlayEvent::GlassShattered);
    eng::SceneObject* self = GetSceneObject();
    auto* shatter = self->AddComponent<ShatterObj>();
    shatter->SetCuts(eng::Random::Range(3, 5));
    self->AddComponent<eng::WorldUvMapper>();
    eng::Ref<GlassBlock> me(this);
    shatter->PostSplit = [me](eng::SceneObject* piece) {
        if (GlassBlock* block = me.Get()) block->PostShatter(piece);
    };
    shatter->Shatter(GetTransform()->Position());
}

// Passing false leaves the piece's constraints as they are.
void GlassBlock::PostShatter(eng::SceneObject* piece) { ThrowPiece(rig.Get(), piece, false); }

}  // namespace game

ENG_REGISTER_COMPONENT(game::GlassBlock)
