/*
 * Places active children in equal, centred cells and repeats the work only when something relevant
 * has changed. LateUpdate compares a stamp of the children and the rect's width with the values
 * SetLayout saved last time. Changes to padding, cell size, spacing or column count are not part
 * of that check, so code that edits them must call SetLayout itself.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"

namespace eng {

namespace {
// A cheap fingerprint of which children are active, in which order.
uint64_t OrderStamp(const Transform* t) {
    uint64_t h = 1469598103934665603ull;
    for (const Transform* child : t->Children()) {
        // Adding 1 for an active child makes toggling it change the stamp, and multiplying after
        // each step makes the order count.
        h ^= reinterpret_cast<uintptr_t>(child) + (child->GetSceneObject()->ActiveSelf() ? 1 : 0);
        h *= 1099511628211ull;
    }
    return h;
}
}  // namespace

void GridLayoutGroup::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("padding", padding);
    r.Field("cellSize", cellSize);
    r.Field("spacing", spacing);
    r.Field("constraintCount", constraintCount);
    r.Field("fitHeight", fitHeight);
}

void GridLayoutGroup::LateUpdate() {
    RectTransform* rect = GetRect(this);
    if (!rect) return;
    const uint64_t stamp = OrderStamp(rect);
    if (stamp == lastOrderStamp_ && rect->Size().x == lastWidth_) return;
    SetLayout();
}

void GridLayoutGroup::SetLayout() {
    RectTransform* rect = GetRect(this);
    if (!rect) return;
    const int columns = std::max(1, constraintCount);
    size_t active = 0;
    for (Transform* child : rect->Children()) active += child->GetSceneObject()->ActiveSelf() ? 1 : 0;
    // Rounds up: 7 active children in 3 columns give (7 + 2) / 3 = 3 rows, and none give 0.
    const int rows = static_cast<int>((active + columns - 1) / columns);
    if (fitHeight) {
        const float height = padding.z + padding.w + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
    }
    const int usedColumns = std::min<int>(columns, static_cast<int>(active));
    const float gridWidth = usedColumns * cellSize.x + std::max(0, usedColumns - 1) * spacing.x;
    const float inner = rect->Size().x - padding.x - padding.y;
    // A grid wider than the inner width starts at the left padding and runs over on the right.
    const float left = padding.x + std::max(0.0f, (inner - gridWidth) * 0.5f);
    int n = 0;
    for (Transform* child : rect->Children()) {
        if (!child->GetSceneObject()->ActiveSelf()) continue;
        auto* cell = dynamic_cast<RectTransform*>(child);
        if (!cell) continue;
        const int col = n % columns;
        const int row = n / columns;
        ++n;
        cell->SetAnchors(Vec2(0, 1), Vec2(0, 1));
        cell->SetPivot(Vec2(0.5f, 0.5f));
        cell->SetSizeDelta(cellSize);
        // The position is the cell's centre, with y negative going down. With width 500, no
        // padding, 100-unit cells, spacing 10 and 3 used columns, left is 90, so column 1, row 1
        // sits at (250, -160).
        cell->SetAnchoredPosition(Vec2(left + col * (cellSize.x + spacing.x) + cellSize.x * 0.5f,
                                       -(padding.z + row * (cellSize.y + spacing.y) + cellSize.y * 0.5f)));
    }
    lastWidth_ = rect->Size().x;
    lastOrderStamp_ = OrderStamp(rect);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::GridLayoutGroup)
