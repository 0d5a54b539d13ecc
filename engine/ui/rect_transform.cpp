/*
 * Turns anchors, pivot, anchored position and size delta into a node's size and local position,
 * taking the parent's rect as input. The field setters first fold in any move made directly on the
 * local position, then change their field and run Layout, which writes local xy and goes on to the
 * child rects when the size changed. writtenLocal_ holds the local xy already accounted for, so a
 * difference from it means the node was moved through Transform. The offsets mirror the same
 * state, and a synced copy beside them reveals when they were edited.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace eng {

ENG_REGISTER_COMPONENT(RectTransform)

RectTransform::RectTransform() = default;

RectTransform* GetRect(const Component* c) { return c ? dynamic_cast<RectTransform*>(c->GetTransform()) : nullptr; }

void RectTransform::Reflect(Reflector& r) {
    Transform::Reflect(r);
    // A pending move must be folded in before the fields are visited, or the anchored position and
    // offsets handed to the reflector would be stale.
    SyncFromLocal();
    r.Field("anchorMin", anchorMin_);
    r.Field("anchorMax", anchorMax_);
    r.Field("pivot", pivot_);
    r.Field("anchoredPosition", anchoredPosition_);
    r.Field("sizeDelta", sizeDelta_);
    r.Field("offsetMin", offsetMin_);
    r.Field("offsetMax", offsetMax_);
}

void RectTransform::SyncFromLocal() const {
    // A driven node's position does not come from its anchors, so changes to it must not leak into
    // the anchored position.
    if (driven_) return;
    Vec2 local(localPosition_.x, localPosition_.y);
    if (local != writtenLocal_) {
        // Only the difference is added: with writtenLocal_ at 60, a local x of 75 turns an
        // anchored x of 10 into 25.
        anchoredPosition_ += local - writtenLocal_;
        writtenLocal_ = local;
        SyncOffsets();
    }
}

void RectTransform::SyncOffsets() const {
    offsetMin_ = anchoredPosition_ - sizeDelta_ * pivot_;
    offsetMax_ = anchoredPosition_ + sizeDelta_ * (Vec2(1) - pivot_);
    syncedOffsetMin_ = offsetMin_;
    syncedOffsetMax_ = offsetMax_;
}

UiRect RectTransform::ParentRect() const {
    // Rect() is built from the parent's stored size and pivot, so a parent has to be laid out
    // before its children.
    if (auto* p = dynamic_cast<const RectTransform*>(parent_)) return p->Rect();
    return {};
}

Vec2 RectTransform::AnchorReference() const {
    UiRect pr = ParentRect();
    // With a parent spanning -400 to 400, anchors 0.25 and 0.75 and pivot 0.5, the result is -400
    // + 800 * 0.5 = 0.
    return pr.Min() + pr.Size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

Vec2 RectTransform::AnchoredPosition() const {
    SyncFromLocal();
    return anchoredPosition_;
}

Vec2 RectTransform::OffsetMin() const {
    SyncFromLocal();
    return anchoredPosition_ - sizeDelta_ * pivot_;
}

Vec2 RectTransform::OffsetMax() const {
    SyncFromLocal();
    return anchoredPosition_ + sizeDelta_ * (Vec2(1) - pivot_);
}

void RectTransform::Layout(bool forceChildren) {
    SyncFromLocal();
    Vec2 oldSize = size_;
    if (driven_) {
        size_ = drivenSize_;
    } else {
        UiRect pr = ParentRect();
        size_ = pr.Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
        Vec2 local = AnchorReference() + anchoredPosition_;
        // The node is marked dirty only when it really moved. Local z is left alone.
        if (local.x != localPosition_.x || local.y != localPosition_.y) {
            localPosition_.x = local.x;
            localPosition_.y = local.y;
            MarkDirty();
        }
        // Without this, the next SyncFromLocal would take the layout's own write for a move and
        // add it to the anchored position.
        writtenLocal_ = local;
    }
    SyncOffsets();
    // Children depend on this rect's size and pivot, not on its position, so a plain move stops
    // here.
    if (forceChildren || size_ != oldSize) LayoutChildren();
}

void RectTransform::LayoutChildren() {
    for (Transform* c : children_) {
        if (auto* rc = dynamic_cast<RectTransform*>(c)) rc->Layout(false);
    }
}

void RectTransform::ForceLayout() {
    // This node goes first because its children read its size. The recursion then reaches
    // descendants that Layout would skip for an unchanged size.
    Layout(false);
    for (Transform* c : children_) {
        if (auto* rc = dynamic_cast<RectTransform*>(c)) rc->ForceLayout();
    }
}

void RectTransform::SetAnchorMin(Vec2 v) {
    SyncFromLocal();
    anchorMin_ = v;
    Layout(false);
}

void RectTransform::SetAnchorMax(Vec2 v) {
    SyncFromLocal();
    anchorMax_ = v;
    Layout(false);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    SyncFromLocal();
    anchorMin_ = min;
    anchorMax_ = max;
    Layout(false);
}

void RectTransform::SetPivot(Vec2 v) {
    SyncFromLocal();
    pivot_ = v;
    // The children count from the rect's corner, which moved.
    Layout(true);
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    SyncFromLocal();
    anchoredPosition_ = v;
    Layout(false);
}

void RectTransform::SetSizeDelta(Vec2 v) {
    SyncFromLocal();
    sizeDelta_ = v;
    Layout(false);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // OffsetMax() also folds in a pending move. With edges -50 and 50 and pivot 0.5, setting the
    // minimum to -70 gives a size delta of 120 and an anchored position of -70 + 60 = -10.
    Vec2 max = OffsetMax();
    sizeDelta_ = max - v;
    anchoredPosition_ = v + sizeDelta_ * pivot_;
    Layout(false);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 min = OffsetMin();
    sizeDelta_ = v - min;
    anchoredPosition_ = min + sizeDelta_ * pivot_;
    Layout(false);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    SyncFromLocal();
    int i = static_cast<int>(axis);
    UiRect pr = ParentRect();
    Vec2 parentSize = pr.Size();
    // Solves the size formula for the delta: a width of 300 in an 800 wide parent with anchors 0
    // and 1 needs 300 - 800 = -500.
    sizeDelta_[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    Layout(false);
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    UiRect r = Rect();
    out[0] = TransformPoint(Vec3(r.x, r.y, 0));
    out[1] = TransformPoint(Vec3(r.x, r.y + r.height, 0));
    out[2] = TransformPoint(Vec3(r.x + r.width, r.y + r.height, 0));
    out[3] = TransformPoint(Vec3(r.x + r.width, r.y, 0));
}

void RectTransform::OnFieldsChanged() {
    // Edges given in place of the anchored position and size delta win.
    if (offsetMin_ != syncedOffsetMin_ || offsetMax_ != syncedOffsetMax_) {
        sizeDelta_ = offsetMax_ - offsetMin_;
        anchoredPosition_ = offsetMin_ + sizeDelta_ * pivot_;
    }
    // The stored local xy is an output of the layout, not a move.
    writtenLocal_ = Vec2(localPosition_.x, localPosition_.y);
    Transform::OnFieldsChanged();
    // Children are forced because the pivot may have changed too, which a comparison of sizes
    // would not show.
    Layout(true);
}

void RectTransform::OnParentChanged(bool keptWorld) {
    if (driven_) return;
    if (keptWorld) {
        // Same place in the world: the anchored position absorbs the new parent.
        anchoredPosition_ = Vec2(localPosition_.x, localPosition_.y) - AnchorReference();
    }
    // A move made through the Transform API just before reparenting without
    // keeping the world placement counts from the old parent and is dropped.
    writtenLocal_ = Vec2(localPosition_.x, localPosition_.y);
    Layout(false);
}

void RectTransform::SetDrivenSize(Vec2 size) {
    // One positive axis is enough to drive the rect; release needs both at zero or below.
    bool drive = size.x > 0 || size.y > 0;
    if (!drive) {
        if (!driven_) return;
        driven_ = false;
        // The position held while driven is taken as accounted for, so Layout returns the node to
        // its anchors rather than shifting the anchored position.
        writtenLocal_ = Vec2(localPosition_.x, localPosition_.y);
        Layout(false);
        return;
    }
    if (driven_ && drivenSize_ == size) return;
    driven_ = true;
    drivenSize_ = size;
    Layout(false);
}

}  // namespace eng
