#pragma once
// PlayerBaseSetting: the tuning of the ball, its pin and the follow camera (the
// settings asset "PlayerBaseSetting"), the point values of target rings and ring
// obstacles, and the two formulas that turn a drag on the screen into a signed
// pull and a pull into a launch speed.
//
// Units: positions and distances in world units, speeds in world units per
// second, angles in degrees, times in seconds, screen heights in pixels from
// the bottom of the screen. The shipped asset's values win over the defaults
// below, which apply when the asset is absent. Main thread only.
//
// Gravity, which with these speeds and the ball's drag sets the height and timing
// of a climb, is not tuned here: it is a physics setting of the scene, "gravity"
// under "settings"/"physics" of Scenes/MainScene.json, (0, -25, 0). A scene that
// plays levels (the editor's) carries the same value, so that everything in it
// falls alike before and after a ball exists.

#include "engine/math/math.h"
#include "engine/tween/ease.h"
#include "game/shell/data/settings_asset.h"

namespace game {

class PlayerBaseSetting : public SettingsAsset<PlayerBaseSetting> {
    ENG_TYPE(PlayerBaseSetting)
public:
    /// The ball's start position in world space.
    eng::Vec3 BallFirstPos{0, 2, -6};
    /// Launch speed at a full pull.
    float MaxFouce = 200;
    /// The full pull D: the deepest pull, in world units.
    float BallFouceMoveDis = 3;
    /// Launch threshold: a release launches only when the pull is below this.
    float MinMove = -0.5f;
    /// Fraction r of D after which the pull is damped, the model shakes and the view widens.
    float StartShakeRatio = 0.5f;
    /// Launch speed at a full pull while the fever buff is armed.
    float BuffMaxFouce = 40;
    /// Camera offset from the ball (its z is the camera's z itself).
    eng::Vec3 OffsetToPlayer{0, 0, 0};
    /// Camera local Euler angles.
    eng::Vec3 CameraRotate{0, 0, 0};
    /// Camera vertical smoothing time.
    float smoothTime = 0.1f;
    /// Ease and duration of the camera's SetPos move.
    eng::Ease fixedEase = eng::Ease::Linear;
    float fixedMoveTime = 0.1f;
    /// Field-of-view widening at a full pull, and the same while the buff is armed.
    float FieldViewAdd = 10;
    float BuffFieldViewAdd = 15;
    /// Field-of-view change at the finish.
    float SuccessFieldViewAdd = -15;
    /// Not read by any operation.
    int coinAdd = 100;
    /// Points for breaking a ring obstacle.
    int circleAdd = 200;
    /// Points unit of target rings.
    int ringCAdd = 100;

    /// The signed pull for a drag from screen height `startY` to `endY` (pixels):
    /// both points are mapped to the world through the main camera at a depth of
    /// minus the camera's world z, their distance shaped by ShapePull, negative
    /// for a downward drag. 0 without a main camera.
    float GetBallMoveY(float startY, float endY) const;
    /// The shaping of a mapped drag distance (world units): m = distance / 1.3,
    /// one to one up to the shake threshold g = D × r, two thirds beyond it,
    /// capped at D. Never negative for a non-negative distance.
    float ShapePull(float worldDistance) const;
    /// Launch speed for a pull depth `y` >= 0: (MinMove + y) × F / (D + MinMove),
    /// F = BuffMaxFouce when `isAddBuffe`, else MaxFouce. 0 (logged once) when
    /// D + MinMove is not positive.
    float DisToFouce(float y, bool isAddBuffe) const;

    /// The shake threshold g = D × r.
    float ShakeThreshold() const { return BallFouceMoveDis * StartShakeRatio; }

    void Reflect(eng::Reflector& r) override;
};

}  // namespace game
