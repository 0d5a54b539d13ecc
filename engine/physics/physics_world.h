#pragma once
// PhysicsWorld: the engine system that owns one Bullet world per eng::World and
// drives it from the frame loop. Components and the Physics queries reach it
// through `PhysicsWorld::Of(world)`; game code normally needs only physics.h.
//
// Each fixed step: transforms changed by code are pushed to Bullet, Bullet steps
// once by the fixed step, dynamic bodies' poses are written back to their nodes,
// touching collider pairs are compared with the previous step and the enter/exit
// messages are delivered (after the step, in a stable order).

#include <memory>

#include "engine/core/assert.h"
#include "engine/core/world.h"

namespace eng {

namespace physics_detail {
class Simulation;
}

class PhysicsWorld : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The physics of `world`, created on first use.
    static PhysicsWorld* Of(World* world);
    /// The physics of the current world; null when no world exists.
    static PhysicsWorld* Current();

    /// The default order: a system created while the frame loop walks the systems
    /// must not shift the ones already walked.
    int Order() const override { return 0; }
    void PreFrame() override;
    void FixedStep(float dt) override;
    /// Applies the scene's "physics" settings: {"layers": {"9": "Debris"},
    /// "ignore": [[9, 9], [9, 0]], "gravity": [0, -9.81, 0]} (all optional).
    void OnSceneLoaded() override;

    /// Counts for tests and the debug overlay.
    int BodyCount() const;          // Bullet bodies in the world (followers included)
    int TouchingPairCount() const;  // collider pairs touching after the last step

    /// Internal: the module's simulation (engine/physics only). Valid on a system
    /// obtained through Of().
    physics_detail::Simulation& Sim() {
        ENG_ASSERT(sim_ && "obtain the PhysicsWorld with PhysicsWorld::Of(world)");
        return *sim_;
    }

private:
    std::unique_ptr<physics_detail::Simulation> sim_;
};

}  // namespace eng
