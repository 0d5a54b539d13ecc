/*
 * Shrinks a piece by its age or by its passing a z plane, whichever has taken more, and destroys
 * it at size zero. Each Update scales from the size captured in Start.
 */
#include "game/world/objects/piece_fade.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

// Age 0.575 gives (0.575 - 0.35) / 0.45 = 0.5, so half size; a negative clipAge leaves age alone
// to decide.
float PieceFade::SizeFactor(float age, float clipAge) {
    const float byAge = 1 - std::clamp((age - kFullSizeTime) / kShrinkTime, 0.0f, 1.0f);
    const float byClip = clipAge < 0 ? 1 : 1 - std::clamp(clipAge / kClipShrinkTime, 0.0f, 1.0f);
    return std::min(byAge, byClip);
}

void PieceFade::Start() { fullScale_ = GetTransform()->LocalScale(); }

void PieceFade::Update() {
    const float dt = eng::Time::DeltaTime();
    age_ += dt;
    if (clipAge_ >= 0) clipAge_ += dt;
    else if (GetTransform()->Position().z < kCameraSideZ) clipAge_ = 0;
    const float k = SizeFactor(age_, clipAge_);
    if (k <= 0) {
        eng::Destroy(GetSceneObject());
        return;
    }
    GetTransform()->SetLocalScale(fullScale_ * k);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::PieceFade)
