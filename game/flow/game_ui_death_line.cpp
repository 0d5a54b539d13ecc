// The in-game window's rising death line (levels with "RefreshDeathLine"): as the
// ball climbs, the pillar and blocks are cut in steps of perShatter and the pieces
// below fall away; the death line and the relive height follow 5.55 below the ball.

#include <span>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/split/split_plane.h"
#include "game/flow/game_ui.h"
#include "game/player/player_ball.h"
#include "game/world/base_obj.h"
#include "game/world/objects/subsection.h"
#include "game/world/stage.h"

namespace game {

namespace {
constexpr float kPostSplitLife = 2;
constexpr float kDeathLineBelowBall = 5 + 0.55f;
}  // namespace

void GameUI::ShatterLevel() {
    Stage* stage = Stage::CurWorldInst.Get();
    PlayerBall* ball = PlayerBall::inst.Get();
    if (!stage || !ball) return;
    const float h = static_cast<float>(shatterCount * perShatter);
    const float ballY = ball->GetTransform()->Position().y;
    if (ballY - ShatterOffsetY <= h) return;

    const int notShatter = ~(1 << eng::Physics::NameToLayer("Shatter"));
    const std::vector<eng::RaycastHit> hits =
        eng::Physics::RaycastAll(eng::Vec3(0, h, -5), eng::Vec3(0, 0, 1), 10, notShatter);
    const eng::SplitPlane plane = eng::SplitPlane::FromPointNormal(eng::Vec3(0, h, 0), eng::Vec3(0, 1, 0));
    std::vector<eng::Ref<eng::Rigidbody>> bodies;
    for (const eng::RaycastHit& hit : hits) {
        if (hit.rigidbody) bodies.emplace_back(hit.rigidbody);
    }
    eng::Ref<GameUI> self(this);
    for (const eng::Ref<eng::Rigidbody>& body : bodies) {
        if (!body) continue;  // gone with an earlier cut of this step
        eng::SceneObject* o = body->GetSceneObject();
        BaseObj* obj = o->GetComponent<BaseObj>();
        if (obj && obj->isAssorted) continue;
        Subsection* cut = o->GetComponent<Subsection>();
        if (!cut) cut = o->AddComponent<Subsection>();
        cut->PostSplit = [self](eng::SceneObject* piece) {
            if (self) self->PostSplit(piece);
        };
        cut->Split(std::span<const eng::SplitPlane>(&plane, 1));
    }
    stage->DeathHight = ballY - kDeathLineBelowBall;
    stage->RevievHight = stage->DeathHight;
    stage->SubHightEvent(h);
    ++shatterCount;
}

void GameUI::PostSplit(eng::SceneObject* piece) {
    if (!piece) return;
    if (Stage* stage = Stage::CurWorldInst.Get()) {
        if (stage->GameObjParent) piece->GetTransform()->SetParent(stage->GameObjParent.Get(), true);
    }
    eng::Rigidbody* body = piece->GetComponent<eng::Rigidbody>();
    if (!body) body = piece->AddComponent<eng::Rigidbody>();
    // It falls, whatever body it came with.
    body->SetKinematic(false);
    body->SetUseGravity(true);
    eng::Destroy(piece, kPostSplitLife);
}

}  // namespace game
