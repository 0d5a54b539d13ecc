#pragma once
// Nail: the pin that holds the ball to the level. It shows at the ball on every
// press, follows the ball while visible, bends with the pull and the wobble by
// deforming its mesh along a quadratic Bézier curve, and shrinks away at a launch
// or when a press found nothing to stick into. It has no physics: the ball's
// fixed joint does the holding.
//
// The pin's mesh lies along mesh-local y from its free end at y = 0 (at the ball)
// to its fixed end at y = length (in the level object). In the ball template the
// pin's node is turned so that local x is world x and local z is world -y (its
// length points into the level, along world +z).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace eng {
class Mesh;
class SceneObject;
}  // namespace eng

namespace game {

class Nail : public eng::Behaviour {
    ENG_TYPE(Nail)
public:
    /// The pin's rest length along its mesh-local y axis, world units.
    static constexpr float length = 2.6601309776306152f;

    /// The pin's position relative to the ball's centre.
    eng::Vec3 offset{0, 0, 0.2f};
    /// The pin's own mesh instance (owned by its mesh filter), deformed in place.
    eng::Ref<eng::Mesh> mesh;
    /// Rest-shape vertex positions, copied from the mesh on creation.
    std::vector<eng::Vec3> vects;
    /// The pin's own scene object.
    eng::Ref<eng::SceneObject> go;

    /// Shows the pin at the ball: grows its node's local y scale to 1 in 0.02 s,
    /// stopping a running Clear (and its deactivation).
    void Fixed();
    /// Hides the pin: shrinks its local y scale to 0 in 0.02 s, then deactivates it.
    void Clear();
    /// Bends the pin. `pos`: the free end's displacement (world units; x and y used);
    /// `shouldMove`: the current pull (<= 0), or pos.y during the wobble. Each call
    /// starts from the rest shape, so equal arguments give equal meshes.
    void Refresh(const eng::Vec3& pos, float shouldMove);
    /// (1 - t)² P0 + 2 (1 - t) t P1 + t² P2.
    static eng::Vec3 BezierCurve(const eng::Vec3& p0, const eng::Vec3& p1, const eng::Vec3& p2, float t);
    /// Puts the pin at the live ball (PlayerBall::inst) + offset; nothing without a ball.
    void SetPos();

    void Reflect(eng::Reflector& r) override;
    void Awake() override;
    void Update() override;

private:
    std::vector<eng::Vec3> bent_;  // reused vertex buffer of Refresh
    // The mesh and inputs of the last Refresh, whose shape that mesh holds.
    const eng::Mesh* bentMesh_ = nullptr;
    eng::Vec3 bentPos_{0};
    float bentShouldMove_ = 0;
    float bentMoveDis_ = 0;
};

}  // namespace game
