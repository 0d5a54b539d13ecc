#pragma once
// AwardView: an animated coin award. Coins fly one after another from a world
// point to the on-screen coin counter; each arriving coin adds one coin to the
// player's money and makes the counter pulse, and the last one closes the view.
// Open it with OpenWindow<AwardView>() and start it with StarEffect. Everything
// runs on real time, so an award plays at full speed while the game is paused.
//
// Template "UI/Prefab/AwardView": the flying coin (`coinTransPrefab`, a 3D model
// kept inactive) is assigned in the template.

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"
#include "game/ui/base_view.h"

namespace game {

class AwardView : public BaseView {
    ENG_TYPE(AwardView)
public:
    /// Flight time of one coin, seconds.
    static constexpr float coinMoveTime = 0.2f;
    /// Seconds between two coins leaving.
    static constexpr float kCoinInterval = 0.1f;

    /// The flying coin; assigned in the template.
    eng::Ref<eng::SceneObject> coinTransPrefab;
    /// World position the coins start from.
    eng::Vec3 startPos{0};
    /// The coin counter's icon (a UI element): where the coins go, and what pulses.
    eng::Ref<eng::Transform> coinTrans;
    /// The icon's position in the world as the main camera sees it.
    eng::Vec3 endPos{0};
    /// Number of coins.
    int grow = 0;
    /// Seconds before the first coin.
    float delay = 0.5f;

    /// Starts the award of `awardCount` coins from world point `startPos` to the UI
    /// element `coinImage`.
    void StarEffect(int awardCount, const eng::Vec3& startPos, eng::Transform* coinImage);

    void Reflect(eng::Reflector& r) override;

private:
    void CreateCoin(int i);
};

}  // namespace game
