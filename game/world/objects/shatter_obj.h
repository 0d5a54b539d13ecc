#pragma once
// ShatterObj: cuts its object's mesh by planes and replaces the object by one
// clone per piece (breakable blocks). Subsection (subsection.h) keeps the
// largest piece in the cut object instead.
//
// The mesh is captured by the creation step, so adding the component at run
// time takes the object's current mesh at once.

#include <functional>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/split/hull.h"
#include "engine/split/split_plane.h"

namespace eng {
class SceneObject;
}

namespace game {

class ShatterObj : public eng::Behaviour {
    ENG_TYPE(ShatterObj)
public:
    /// Layer and life of the pieces that a PostSplit callback takes charge of.
    static constexpr int kPieceLayer = 9;
    static constexpr float kPieceLife = 3;

    int generation = 1;        ///< times this lineage has been shattered, plus one
    int generationLimit = 3;   ///< Shatter does nothing once generation reaches it
    int cuts = 2;              ///< random planes per Shatter
    bool fillCut = true;       ///< close the cut faces
    int internalHullType = 0;  ///< 0 fast hull, 1 legacy hull, other: none
    bool isIntact = true;      ///< splitting allowed
    eng::HullPtr hull;         ///< the mesh data that is cut (shared by pieces)
    eng::Vec3 center{0};       ///< local centre of the mesh bounds
    /// Called once for each new piece; not copied to clones.
    std::function<void(eng::SceneObject*)> PostSplit;

    int Generation() const { return generation; }
    void SetGeneration(int v) { generation = v < 1 ? 1 : v; }
    int GenerationLimit() const { return generationLimit; }
    void SetGenerationLimit(int v) { generationLimit = v < 1 ? 1 : v; }
    int Cuts() const { return cuts; }
    void SetCuts(int v) { cuts = v < 1 ? 1 : v; }
    bool FillCut() const { return fillCut; }
    void SetFillCut(bool v) { fillCut = v; }
    int InternalHullType() const { return internalHullType; }
    void SetInternalHullType(int v) { internalHullType = v; }
    bool IsFirstGeneration() const { return generation == 1; }
    bool IsLastGeneration() const { return generation >= generationLimit; }
    /// The mesh centre as a world point.
    eng::Vec3 Center() const;

    /// Creation step: the hull of the mesh filter's shared mesh, and its centre.
    void Awake() override;

    /// Breaks the object by `cuts` random planes through world point `point`.
    void Shatter(const eng::Vec3& point);
    /// Cuts by exactly these world planes and makes the piece objects.
    virtual void Split(std::span<const eng::SplitPlane> planes);
    /// Turns hulls into scene objects, in hull order.
    virtual std::vector<eng::SceneObject*> CreateNewSceneObjects(const std::vector<eng::HullPtr>& newHulls);

    void Reflect(eng::Reflector& r) override;

protected:
    /// The hulls that `planes` cut this object's hull into; empty when splitting
    /// is not possible (no planes, not intact, no hull or an empty one).
    std::vector<eng::HullPtr> CutByPlanes(std::span<const eng::SplitPlane> planes) const;
};

}  // namespace game
