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
/// The speed-keeping bounce of rims: velocity (0, -0.8 |v|, 0) from the ball's
/// current velocity (right for trigger contacts, which the solver leaves alone).
void ThrowBallDown(eng::Rigidbody* ball);
/// The same bounce for a given `speed` (units per second): glass passes the
/// speed at contact, read from the collision.
void ThrowBallDown(eng::Rigidbody* ball, float speed);

}  // namespace game
