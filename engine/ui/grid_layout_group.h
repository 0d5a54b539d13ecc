#pragma once
// GridLayoutGroup: lays out the active children of its rect in a grid of equal
// cells, row by row from the top-left, `constraintCount` cells to a row, the
// grid centred across the rect's width. With `fitHeight` the rect's own height
// follows the rows (a scroll view's content). Children are placed by their
// anchored position from the rect's top-left corner; their anchors and pivot are
// set to match. Runs after Update, each frame the children or the width changed
// (no allocation otherwise).

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace eng {

class GridLayoutGroup : public Behaviour {
    ENG_TYPE(GridLayoutGroup)
public:
    void Reflect(Reflector& r) override;
    void LateUpdate() override;

    /// Space inside the rect: left, right, top, bottom.
    Vec4 padding{0};
    Vec2 cellSize{100, 100};
    Vec2 spacing{0};
    /// Cells per row (at least 1).
    int constraintCount = 3;
    bool fitHeight = true;

    /// Places the children now.
    void SetLayout();

private:
    float lastWidth_ = -1;
    uint64_t lastOrderStamp_ = 0;
};

}  // namespace eng
