/*
 * Answers a hit by lowering the finish and handing the box to a ShatterObj added on the spot,
 * whose pieces come back through PostShatter to be thrown and faded.
 */
#include "game/world/objects/wooden_box.h"

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "game/audio/game_sounds.h"
#include "game/world/objects/glass_block.h"
#include "game/world/objects/piece_fade.h"
#include "game/world/objects/shatter_obj.h"
#include "game/world/play_events.h"
#include "game/world/stage.h"

namespace game {

bool WoodenBox::OnFixed(const eng::Vec3& fixedPos) {
    eng::SceneObject* self = GetSceneObject();
    // A box already marked for destruction ignores the hit, so it cannot lower the finish or be
    // counted again.
    if (self->IsDestroying()) return false;
    PlayGameSound(GameSound::BoxBreak);
    PlayEvents::Note(PlayEvent::BoxBurst);
    if (Stage* stage = Stage::CurWorldInst.Get(); stage && stage->terminusTrans) {
        stage->MoveTerminus(GetTransform()->LocalScale().y);
    }
    auto* shatter = self->AddComponent<ShatterObj>();
    shatter->SetCuts(eng::Random::Range(3, 5));
    // The callback holds a Ref, not a raw pointer: should the box be gone when a piece arrives,
    // that piece is simply left alone.
    eng::Ref<WoodenBox> me(this);
    shatter->PostSplit = [me](eng::SceneObject* piece) {
        if (WoodenBox* box = me.Get()) box->PostShatter(piece);
    };
    shatter->Shatter(GetTransform()->Position());
    return false;
}

void WoodenBox::PostShatter(eng::SceneObject* piece) {
    ThrowPiece(rig.Get(), piece, true);
    // Freed of every constraint, pieces fly at the camera too: they shrink away.
    if (piece) piece->AddComponent<PieceFade>();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::WoodenBox)
