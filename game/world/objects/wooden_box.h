#pragma once
// WoodenBox: bursts when the ball's tip strikes it, does not hold the ball, and
// lowers the finish by its own height, making the level shorter.

#include "game/world/base_obj.h"

namespace game {

class WoodenBox : public BaseObj {
    ENG_TYPE(WoodenBox)
public:
    /// Lowers the finish, breaks the box; always false (no spark, no death).
    bool OnFixed(const eng::Vec3& fixedPos) override;
    /// Throws a piece with all its constraints cleared.
    void PostShatter(eng::SceneObject* piece);
};

}  // namespace game
