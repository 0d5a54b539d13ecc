#pragma once
// FlyCoins: the picture of a payment. Coins (clones of a UI template) leave a
// point of the level and fly one after another to the coin counter, which
// pulses as each arrives, while the counter counts the money up (GameUI's
// MoneyUpdate). The money itself is paid by the caller, at once: a coin still in
// the air when the game is killed loses nothing.

#include "engine/math/math.h"

namespace eng {
class RectTransform;
class Transform;
}  // namespace eng

namespace game {

/// Seconds between two coins leaving, and the flight of one.
inline constexpr float kCoinGap = 0.09f;
inline constexpr float kCoinFlight = 0.55f;

/// Flies `count` clones of `coinTemplate` (an inactive UI node) across `layer`
/// (a stretched UI node, their parent) from the world point `fromWorld`, seen by
/// the main camera, to `counterIcon`. Nothing without a main camera.
void FlyCoins(eng::RectTransform* layer, eng::Transform* coinTemplate, const eng::Vec3& fromWorld,
              eng::RectTransform* counterIcon, int count);

}  // namespace game
