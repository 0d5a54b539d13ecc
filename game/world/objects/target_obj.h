#pragma once
// TargetObj: a board with three concentric scoring rings. Where the ball's tip
// sticks decides the points; a bull's-eye also arms the ball's fever boost.

#include "game/world/base_obj.h"

namespace game {

class TargetObj : public BaseObj {
    ENG_TYPE(TargetObj)
public:
    static constexpr const char* kBullseyeEffectPath = "Particles/tivrel2/vfx/vfx_jumper_ribbon_blast";

    /// Width of one ring (world units): ring r covers distances below aRing × r.
    float aRing = 0.4f;

    /// The ring (1..3) a hit at world point `fixedPos` scores, 0 for none; the
    /// distance is measured in the x-y plane.
    int RingAt(const eng::Vec3& fixedPos) const;
    /// Scores the ring, boosts the ball on a bull's-eye, then the base rule.
    bool OnFixed(const eng::Vec3& fixedPos) override;

    void Reflect(eng::Reflector& r) override;
};

}  // namespace game
