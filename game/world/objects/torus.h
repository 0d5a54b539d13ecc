#pragma once
// Torus: a ring obstacle, a mover. Striking its rim throws the ball back down;
// passing through its opening (or hitting it while boosted) breaks it for points.
//
// Template: solid and trigger colliders on the ring's own object, a first child
// whose ColliderTrigger spans the opening, and an Animation whose default clip
// plays when it breaks.

#include "game/world/objects/move_obj.h"

namespace game {

class Torus : public MoveObj {
    ENG_TYPE(Torus)
public:
    static constexpr const char* kBreakFlashPath = "Particles/tivrel2/Vfx/vfx_obstacle_circle_flash";
    static constexpr float kBreakDelay = 0.3f;

    /// Base creation step, then listens to the opening's trigger.
    void Awake() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnCollisionExit(const eng::Collision& collision) override;

    /// Disables the ring's own colliders; for the ball (`tag` "Player") it also
    /// plays the break, scores and removes the ring 0.3 s later.
    void Break(const std::string& tag);

private:
    bool broken_ = false;
    float strikeSpeed_ = 0;  // the ball's speed relative to the rim when their contact began
};

}  // namespace game
