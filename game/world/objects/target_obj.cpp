/*
 * Turns the point of a hit into a ring number, which picks the sound, the boost, the effect and
 * the points; the base class then decides the result of the hit, even on a miss.
 */
#include "game/world/objects/target_obj.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "game/audio/game_sounds.h"
#include "game/shell/data/player_base_setting.h"
#include "game/world/play_events.h"
#include "game/world/world_links.h"

namespace game {

void TargetObj::Reflect(eng::Reflector& r) {
    BaseObj::Reflect(r);
    r.Field("aRing", aRing);
}

int TargetObj::RingAt(const eng::Vec3& fixedPos) const {
    const eng::Vec3 centre = GetTransform()->Position();
    const float d = glm::length(eng::Vec2(fixedPos.x - centre.x, fixedPos.y - centre.y));
    // Tested from the inside out, so the smallest ring wins. With aRing 0.4, a distance of 0.5
    // fails 0.4 but passes 0.8: ring 2. A distance on a bound belongs outside it.
    for (int r = 1; r <= 3; ++r) {
        if (d < aRing * static_cast<float>(r)) return r;
    }
    return 0;
}

bool TargetObj::OnFixed(const eng::Vec3& fixedPos) {
    if (const int ring = RingAt(fixedPos)) {
        // A bull's-eye sounds as the boost it arms (WorldBall::AddBuffe).
        if (ring != 1) PlayGameSound(GameSound::TargetRing);
        if (ring == 1) {
            PlayEvents::Note(PlayEvent::BullsEye);
            if (WorldBall* ball = WorldBall::Find()) {
                ball->AddBuffe();
                SpawnEffect(kBullseyeEffectPath, fixedPos + eng::Vec3(0, 0, -0.1f));
            }
        }
        if (InGameWindow* window = InGameWindow::Find()) {
            window->ShowRingTest(ring);
            // Ring 1 pays 3 × ringCAdd, ring 3 pays it once.
            window->ShowScore(PlayerBaseSetting::inst()->ringCAdd * (4 - ring), 4 - ring);
        }
    }
    return BaseOnFixed(fixedPos);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::TargetObj)
