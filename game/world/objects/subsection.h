#pragma once
// Subsection: a ShatterObj that keeps the largest piece in the cut object itself
// and turns only the smaller pieces into new objects (the pillar of death-line
// levels, sliced from below). A remainder 2.05 units high or less falls away.

#include "game/world/objects/shatter_obj.h"

namespace game {

class Subsection : public ShatterObj {
    ENG_TYPE(Subsection)
public:
    /// A kept piece at most this high (mesh height × local y scale) drops.
    static constexpr double kDropHeight = 2.05;

    /// As ShatterObj::Split, but the cut object stays.
    void Split(std::span<const eng::SplitPlane> planes) override;
    std::vector<eng::SceneObject*> CreateNewSceneObjects(const std::vector<eng::HullPtr>& newHulls) override;
};

}  // namespace game
