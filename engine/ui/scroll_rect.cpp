/*
 * Scrolls a content rect behind a view rect by changing the content's anchored position. Input
 * handlers and the normalized setters measure both rects in the view's space with UpdateBounds and
 * then move the content; CalculateOffset tells how far it must shift to cover the view again.
 * LateUpdate does the rest over time: spring back, glide, velocity tracking during a drag, and the
 * change event. The cached bounds hold only for the content's current position, so they are
 * refreshed after moves and before calculations.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/ui/canvas.h"

namespace eng {

ENG_REGISTER_COMPONENT(ScrollRect)

void ScrollRect::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("content", content);
    r.Field("viewport", viewport);
    r.Field("horizontal", horizontal);
    r.Field("vertical", vertical);
    r.Field("movementType", movementType);
    r.Field("elasticity", elasticity);
    r.Field("inertia", inertia);
    r.Field("decelerationRate", decelerationRate);
    r.Field("scrollSensitivity", scrollSensitivity);
}

void ScrollRect::OnEnable() {
    UpdateBounds();
    // Starting from the current state keeps the first LateUpdate from reporting a change that is
    // merely the initial placement.
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    if (RectTransform* c = content.Get()) prevPosition_ = c->AnchoredPosition();
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    scrolling_ = false;
    velocity = Vec2(0);
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetRect(this);
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (!view) return;
    UiRect vr = view->Rect();
    viewBounds_ = {vr.Min(), vr.Max()};
    if (!c) {
        contentBounds_ = {};
        return;
    }
    // The content's corners in the view's space.
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    // The inverted start box lets the first corner set both limits. Taking all four corners gives
    // an axis-aligned box even when the content is rotated relative to the view.
    Box b{Vec2(1e30f), Vec2(-1e30f)};
    for (const Vec3& w : corners) {
        Vec3 p = view->InverseTransformPoint(w);
        b.min = glm::min(b.min, Vec2(p));
        b.max = glm::max(b.max, Vec2(p));
    }
    // Content smaller than the view counts as view-sized, placed by its pivot.
    Vec2 size = b.Size(), center = (b.min + b.max) * 0.5f;
    Vec2 excess = viewBounds_.Size() - size;
    Vec2 pivot = c->Pivot();
    for (int i = 0; i < 2; ++i) {
        if (excess[i] > 0) {
            // The missing size is added on the side away from the pivot. For a view of 0 to 100
            // and content of 0 to 40 with pivot 0, the excess is 60, the centre goes from 20 to 50
            // and the box becomes 0 to 100.
            center[i] -= excess[i] * (pivot[i] - 0.5f);
            size[i] = viewBounds_.Size()[i];
        }
    }
    contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// Returns the shift that would close a gap between content and view edges if the content first
// moved by delta. A disabled axis yields zero.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset(0);
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 min = contentBounds_.min, max = contentBounds_.max;
    const bool axes[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!axes[i]) continue;
        min[i] += delta[i];
        max[i] += delta[i];
        float maxOffset = viewBounds_.max[i] - max[i];
        float minOffset = viewBounds_.min[i] - min[i];
        // A view of 0 to 100 with content at 20 to 320 leaves a gap of 20 at the low edge, so the
        // offset is -20. The low edge is tested first, and the small tolerance keeps rounding
        // noise from starting a correction.
        if (minOffset < -0.001f) offset[i] = minOffset;
        else if (maxOffset > 0.001f) offset[i] = maxOffset;
    }
    return offset;
}

float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    float sign = over < 0 ? -1.0f : 1.0f;
    // Resistance grows with distance and the result stays below viewSize: 100 past the edge of a
    // 200 wide view gives (1 - 1 / 1.275) * 200, about 43.
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * sign;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 current = c->AnchoredPosition();
    // A disabled axis keeps its current value, whatever the caller computed for it.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

// Ends any glide at once, before a drag has actually begun.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = Vec2(0); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(ViewRect(), e.position, local)) return;
    // Both starting points are stored so that OnDrag can work from the total pointer travel
    // instead of summing steps, which would build up error once the content is held back at an
    // edge.
    pointerStart_ = local;
    contentStart_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !IsActiveAndEnabled() || !content) return;
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(ViewRect(), e.position, local)) return;
    UpdateBounds();
    Vec2 position = contentStart_ + (local - pointerStart_);
    // The bounds describe the content where it is now, so the offset is asked for relative to that
    // position and not to the drag's start.
    Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        for (int i = 0; i < 2; ++i) {
            // Adding the offset has already put the content at the edge. Subtracting the damped
            // distance, which has the offset's sign, lets it pass the edge again by less than the
            // pointer did.
            if (offset[i] != 0) position[i] -= RubberDelta(offset[i], viewBounds_.Size()[i]);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vec2 delta = e.scrollDelta;
    // Wheel up shows what lies above: the content moves down.
    delta.y *= -1;
    if (vertical && !horizontal) {
        // On a single-axis view the stronger wheel direction drives that axis, so a sideways wheel
        // can still scroll a vertical list.
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vec2 position = content->AnchoredPosition() + delta * scrollSensitivity;
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
    // Tells the next LateUpdate to use a softer spring, since Elastic scrolling is not limited
    // here.
    scrolling_ = true;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    float dt = Time::UnscaledDeltaTime();
    Vec2 offset = CalculateOffset(Vec2(0));
    // While dragging, the pointer alone decides the position, so spring and glide stay out of it.
    if (dt > 0 && !dragging_ && (offset != Vec2(0) || velocity != Vec2(0))) {
        Vec2 position = c->AnchoredPosition();
        for (int i = 0; i < 2; ++i) {
            if (movementType == MovementType::Elastic && offset[i] != 0) {
                float speed = velocity[i];
                // Tripling the smoothing time in a frame with wheel input keeps the spring from
                // cancelling the scroll straight away.
                float smooth = scrolling_ ? elasticity * 3 : elasticity;
                position[i] = SmoothDamp(position[i], position[i] + offset[i], speed, smooth, dt);
                if (std::abs(speed) < 1) speed = 0;
                velocity[i] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a
                // velocity of 1000 is down to 135 after one second, however many frames that took.
                velocity[i] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity[i]) < 1) velocity[i] = 0;
                position[i] += velocity[i] * dt;
            } else {
                velocity[i] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The glide may have carried the position past an edge, so the offset is worked out
            // again for the new position.
            offset = CalculateOffset(position - c->AnchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        Vec2 newVelocity = (c->AnchoredPosition() - prevPosition_) / dt;
        // Velocity is blended to even out jerky pointer input: a frame of 0.02 s moves it 20%
        // towards the new value, and one of 0.1 s or longer takes it over entirely.
        velocity = velocity + (newVelocity - velocity) * std::min(dt * 10, 1.0f);
    }
    if (viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        c->AnchoredPosition() != prevPosition_) {
        onValueChanged.Invoke(NormalizedPosition());
        // Listeners may move the content themselves. Measuring again before the snapshot keeps
        // such a move from raising another event next frame.
        UpdateBounds();
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = c->AnchoredPosition();
    }
    scrolling_ = false;
}

float ScrollRect::NormalizedAxis(int axis) {
    UpdateBounds();
    float contentSize = contentBounds_.Size()[axis], viewSize = viewBounds_.Size()[axis];
    // Content that fits has no scroll range and would divide by about zero, so the answer is just
    // one end or the other.
    if (contentSize <= viewSize + 1e-4f) return viewBounds_.min[axis] > contentBounds_.min[axis] ? 1.0f : 0.0f;
    // With a view of 0 to 100 and content of -50 to 250, this is 50 / 200 = 0.25.
    return (viewBounds_.min[axis] - contentBounds_.min[axis]) / (contentSize - viewSize);
}

float ScrollRect::HorizontalNormalizedPosition() { return NormalizedAxis(0); }
float ScrollRect::VerticalNormalizedPosition() { return NormalizedAxis(1); }
Vec2 ScrollRect::NormalizedPosition() { return {NormalizedAxis(0), NormalizedAxis(1)}; }

void ScrollRect::SetNormalizedPosition(Vec2 value) {
    SetNormalizedAxis(value.x, 0);
    SetNormalizedAxis(value.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* c = content.Get();
    RectTransform* view = ViewRect();
    if (!c || !view) return;
    UpdateBounds();
    float hidden = contentBounds_.Size()[axis] - viewBounds_.Size()[axis];
    // The inverse of NormalizedAxis: 0.25 with 200 hidden units puts the content's low edge 50
    // below the view's.
    float wantedMin = viewBounds_.min[axis] - value * hidden;
    float delta = wantedMin - contentBounds_.min[axis];
    if (std::abs(delta) <= 0.01f) return;
    // The bounds are in the view's space; the anchored position counts in the
    // content's parent, scaled by the parent relative to the view.
    Vec3 a = view->TransformPoint(Vec3(0));
    Vec3 b = view->TransformPoint(axis == 0 ? Vec3(delta, 0, 0) : Vec3(0, delta, 0));
    Transform* parent = c->Parent();
    // Converting two points and subtracting them cancels translation, leaving delta with only the
    // rotation and scale between the two spaces.
    Vec3 la = parent ? parent->InverseTransformPoint(a) : a;
    Vec3 lb = parent ? parent->InverseTransformPoint(b) : b;
    Vec2 ap = c->AnchoredPosition();
    ap[axis] += (lb - la)[axis];
    c->SetAnchoredPosition(ap);
    // A leftover glide would carry the content away from the position just set.
    velocity[axis] = 0;
    UpdateBounds();
}

}  // namespace eng
