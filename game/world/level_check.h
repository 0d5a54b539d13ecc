#pragma once
// The level check: whether every object of a level can do in play what its kind
// promises, read from the colliders the game really builds.
//
// - Kinds the ball's body must meet (glass, coins, rings, pop-up blocks, the
//   finish) have a collider that reaches the ball's plane: z -6, within the ball's
//   radius of 0.5.
// - Kinds the pin must reach (the pillar, blocks, metal, spikes, boxes, targets,
//   movers, fans) have their near face behind the ball's body and within the
//   fixing ray, which runs 10 units into the level from the ball's centre.
// - No two solids overlap by more than kOverlapTolerance on every axis (movers
//   over their whole path, turning fans over their whole turn). A pop-up block's
//   shelf is not counted: it grows out of the wall behind it once risen.
// - The finish, brought down by every wooden box, lies within one full launch of
//   the highest surface the ball can be pinned to under it.
//
// Used by `corvelle-autoplay --check`, by `corvelle-pack build` and by the editor
// when it saves a level. Main thread; needs a live World.

#include <string>
#include <string_view>
#include <vector>

#include "game/world/base_obj.h"

namespace eng {
class Transform;
}

namespace game {

/// The figures the check holds a level to.
struct LevelCheckRules {
    float ballPlaneZ = -6;    ///< the ball's centre stays on this plane
    float ballRadius = 0.5f;  ///< the ball's collider
    float fixingRay = 10;     ///< the pin's ray, from the ball's centre into the level (+z)
    float overlapTolerance = 0.05f;
    float fullLaunchClimb = 0;  ///< height a full pull lifts the ball (FullLaunchClimb())
};

/// Solids may overlap by this much on every axis (touching faces and rounding pass).
constexpr float kOverlapTolerance = 0.05f;

/// One thing an object cannot do; `object` is its index in the document (-1: the level).
struct LevelProblem {
    int object = -1;
    std::string type;  ///< the object's kind ("Glass"), empty for the level
    std::string text;
};

/// How high a full pull lifts the ball from a standstill: the launch speed of the
/// ball's tuning, slowed by gravity of the main scene and the ball's drag, stepped
/// as the physics steps it.
float FullLaunchClimb();

/// The rules with the game's own figures.
LevelCheckRules GameLevelCheckRules();

/// Checks live level objects, `objects[i]` being the document's record i (null for
/// a record the catalogue could not build). Positions are read relative to
/// `parent` (the stage's object parent; null: world space).
std::vector<LevelProblem> CheckLevelObjects(const std::vector<BaseObj*>& objects, const eng::Transform* parent,
                                            const LevelCheckRules& rules);

/// Builds the document's objects in the current World under a scratch node,
/// checks them and removes them again. A document that cannot be read at all
/// gives one problem with object -1.
std::vector<LevelProblem> CheckLevelDocument(std::string_view text, const LevelCheckRules& rules);

/// One line per problem: "object 3 (Glass): ..." or "level: ...".
std::string FormatLevelProblems(const std::vector<LevelProblem>& problems);

}  // namespace game
