#pragma once
// RectTransform: the node of a UI element. A rectangle laid out in its parent's
// rectangle by anchors, a pivot, an anchored position and a size delta.
//
//   size      = parentSize * (anchorMax - anchorMin) + sizeDelta
//   position  = the anchor reference point (anchorMin..anchorMax interpolated
//               by the pivot, inside the parent's rect) + anchoredPosition;
//               the local position of the node is that point: the pivot sits there
//   offsetMin = anchoredPosition - sizeDelta * pivot          (bottom-left edge
//   offsetMax = anchoredPosition + sizeDelta * (1 - pivot)     to its anchors)
//
// Units are the canvas's own units (reference pixels of a scaled canvas). The
// layout is kept current at every change: setting a field, reparenting, a
// parent's size or pivot changing. A parent that is no RectTransform counts as
// an empty rect at its origin. Local z, rotation and scale stay free.
//
// Moving the node through the Transform API (SetLocalPosition, SetPosition,
// tweens) moves the anchored position with it.
//
// Prefab form ("rect" of a node): anchorMin, anchorMax, pivot, anchoredPosition,
// sizeDelta, and optionally offsetMin/offsetMax (which win over anchoredPosition
// and sizeDelta when given together), plus localPosition (its z), localRotation,
// localScale.

#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace eng {

/// An axis-aligned rectangle: x, y of the lower-left corner, width, height.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const UiRect&) const = default;
};

class RectTransform : public Transform {
    ENG_TYPE(RectTransform)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform();

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 AnchoredPosition() const;
    Vec2 SizeDelta() const { return sizeDelta_; }
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;

    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    /// Moves one edge pair, keeping the other (the size delta and anchored position follow).
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    /// Sets the width or height to `size` for the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// The rect in the node's own local space (its pivot at the origin).
    UiRect Rect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }
    Vec2 Size() const { return size_; }
    /// World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 out[4]) const;
    /// The anchor reference point in the parent's local space (where the
    /// anchored position counts from).
    Vec2 AnchorReference() const;

    void Reflect(Reflector& r) override;
    void OnFieldsChanged() override;
    void OnParentChanged(bool keptWorld) override;

    /// Canvas side: a root canvas drives its rect (the screen in canvas units);
    /// its placement is then set by the canvas. Pass a size <= 0 to release.
    void SetDrivenSize(Vec2 size);
    bool IsDriven() const { return driven_; }

    /// Lays out this node and its descendants now.
    void ForceLayout();

private:
    /// Picks up a move made through the Transform API.
    void SyncFromLocal() const;
    /// Recomputes size and local position; lays out children when the rect changed.
    void Layout(bool forceChildren);
    void LayoutChildren();
    UiRect ParentRect() const;
    void SyncOffsets() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
    // Reflected mirror of the edges, so prefabs may give them instead.
    mutable Vec2 offsetMin_{-50, -50};
    mutable Vec2 offsetMax_{50, 50};
    mutable Vec2 syncedOffsetMin_{-50, -50};
    mutable Vec2 syncedOffsetMax_{50, 50};

    Vec2 size_{100, 100};
    mutable Vec2 writtenLocal_{0, 0};  // local xy as the layout last wrote it
    bool driven_ = false;
    Vec2 drivenSize_{0, 0};
};

/// The RectTransform of a component's object, or null.
RectTransform* GetRect(const Component* c);

}  // namespace eng
