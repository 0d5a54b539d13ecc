#pragma once
// GlassBlock: bursts into pieces when the ball hits it, throwing the ball back
// down; the boosted ball (a trigger) breaks it without being slowed.

#include "game/world/base_obj.h"

namespace game {

class GlassBlock : public BaseObj {
    ENG_TYPE(GlassBlock)
public:
    GlassBlock() { canPrick = PrickType::CanPrick; }

    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnTriggerEnter(eng::Collider* other) override;

    /// Breaks the block now (3 or 4 random cuts through its position).
    void Shatter();
    /// Throws a piece: falling, spun, pushed out from the centre of its mesh.
    void PostShatter(eng::SceneObject* piece);
};

/// Shared by the breakable blocks: makes `piece` fall, spin and fly out; with
/// `freeAll` its constraints are cleared too. Nothing when either body is missing.
void ThrowPiece(eng::Rigidbody* blockBody, eng::SceneObject* piece, bool freeAll);
/// The speed-keeping bounce of glass and rims: velocity (0, -0.8 speed, 0), with
/// `speed` (units per second) the ball's speed as it struck, which the caller reads
/// from before the solver stopped it (a collision's relative velocity, or the
/// body's velocity before the step).
void ThrowBallDown(eng::Rigidbody* ball, float speed);

}  // namespace game
