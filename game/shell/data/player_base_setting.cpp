/*
 * Turns a vertical screen drag into a signed pull and a pull depth into a launch speed.
 * GetBallMoveY measures the drag in world units and passes its length through ShapePull;
 * DisToFouce takes a depth, not the signed result. All three read the tuning fields that Reflect
 * binds.
 */
#include "game/shell/data/player_base_setting.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/render/camera.h"

namespace game {

void PlayerBaseSetting::Reflect(eng::Reflector& r) {
    r.Field("BallFirstPos", BallFirstPos);
    r.Field("MaxFouce", MaxFouce);
    r.Field("BallFouceMoveDis", BallFouceMoveDis);
    r.Field("MinMove", MinMove);
    r.Field("StartShakeRatio", StartShakeRatio);
    r.Field("BuffMaxFouce", BuffMaxFouce);
    r.Field("OffsetToPlayer", OffsetToPlayer);
    r.Field("CameraRotate", CameraRotate);
    r.Field("smoothTime", smoothTime);
    r.Field("fixedEase", fixedEase);
    r.Field("fixedMoveTime", fixedMoveTime);
    r.Field("FieldViewAdd", FieldViewAdd);
    r.Field("BuffFieldViewAdd", BuffFieldViewAdd);
    r.Field("SuccessFieldViewAdd", SuccessFieldViewAdd);
    r.Field("coinAdd", coinAdd);
    r.Field("circleAdd", circleAdd);
    r.Field("ringCAdd", ringCAdd);
}

float PlayerBaseSetting::ShapePull(float worldDistance) const {
    const float d = BallFouceMoveDis;
    const float r = StartShakeRatio;
    const float g = d * r;
    const float m = worldDistance / 1.3f;
    if (m <= g) return m;
    // The cap starts where the damped line reaches D, so the pull never jumps. With D = 3 and r =
    // 0.5, g is 1.5 and the cap begins at m = 3.75; a distance of 3.9 gives m = 3 and a pull of
    // 2.5.
    if (m > g + 1.5f * d * (1 - r)) return d;
    return g + (m - g) / 1.5f;
}

float PlayerBaseSetting::GetBallMoveY(float startY, float endY) const {
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) return 0;
    const float depth = -camera->GetTransform()->Position().z;
    const eng::Vec3 end = camera->ScreenToWorldPoint(eng::Vec3(0, endY, depth));
    const eng::Vec3 start = camera->ScreenToWorldPoint(eng::Vec3(0, startY, depth));
    const float distance = glm::length(eng::Vec2(end.x - start.x, end.y - start.y));
    const float pull = ShapePull(distance);
    // The length has lost its direction, so the sign comes from the screen heights.
    return endY - startY >= 0 ? pull : -pull;
}

float PlayerBaseSetting::DisToFouce(float y, bool isAddBuffe) const {
    const float span = BallFouceMoveDis + MinMove;
    // Written as a negation so that a NaN span is rejected too.
    if (!(span > 0)) {
        // Once per World, not once per process: each game with these settings says so.
        eng::Log::ErrorOnce("PlayerBaseSetting: BallFouceMoveDis + MinMove must be positive; launches get no speed");
        return 0;
    }
    const float full = isAddBuffe ? BuffMaxFouce : MaxFouce;
    // With D = 3, MinMove = -0.5 and full = 200, a pull of 3 gives 200 and 0.5 gives 0; a
    // shallower one goes negative.
    return (MinMove + y) * full / span;
}

}  // namespace game

ENG_REGISTER_ASSET(game::PlayerBaseSetting)
