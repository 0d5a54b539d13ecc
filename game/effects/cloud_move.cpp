/*
 * Chooses direction, speed and leg time once in Start, then leaves the whole drift to an endless
 * yoyo tween. An offset of length 20 at a drawn speed of 2.5 gives legs of 8 seconds.
 */
#include "game/effects/cloud_move.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace game {

void CloudMove::Reflect(eng::Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("moveOffset", moveOffset);
    r.Field("speed", speed);
}

// Changes speed itself, so draws build on each other: 2 becomes something from 1 to 3, and a 3 may
// next become 1.5 to 4.5.
void CloudMove::DrawSpeed() { speed += eng::Random::Range(-0.5f * speed, 0.5f * speed); }

void CloudMove::Start() {
    if (eng::Random::Range(0, 2) == 1) moveOffset.x = -moveOffset.x;
    const eng::Vec3 target = GetTransform()->Position() + moveOffset;
    DrawSpeed();
    const float leg = glm::length(moveOffset) / speed;
    // Zero speed makes the division infinite or NaN; returning here starts no tween and leaves
    // LegTime at 0.
    if (!std::isfinite(leg) || leg <= 0) {
        eng::Log::Warning("CloudMove on " + Name() + ": no drift for offset length " +
                          std::to_string(glm::length(moveOffset)) + " at speed " + std::to_string(speed));
        return;
    }
    legTime_ = leg;
    // Later legs draw a new speed too, but the running tween keeps its first leg time.
    tween_ = eng::Tween::Move(GetTransform(), target, leg)
                 .SetEase(eng::Ease::Linear)
                 .SetLoops(-1, eng::LoopType::Yoyo)
                 .OnStepComplete([self = eng::Ref<CloudMove>(this)] {
                     if (self) self->DrawSpeed();
                 });
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::CloudMove)
