#pragma once
// ScrollRect: a scroll view. Dragging inside it (past the event system's drag
// threshold) moves `content` within `viewport` along the enabled axes; the
// mouse wheel scrolls too. The viewport usually carries a Mask or RectMask2D,
// so the content is clipped to it.
//
// Movement: Unrestricted lets the content go anywhere; Elastic lets it go past
// the edges with a rubber-band pull and springs back (in `elasticity` seconds);
// Clamped keeps it inside. With inertia the content glides on after a drag and
// slows by `decelerationRate` per second. Time is unscaled (UI keeps moving
// while the game is paused).
//
// normalizedPosition: (0, 0) shows the content's bottom-left end, (1, 1) its
// top-right end.

#include "engine/core/component.h"
#include "engine/core/listener_list.h"
#include "engine/core/ref.h"
#include "engine/ui/event_data.h"
#include "engine/ui/rect_transform.h"

namespace eng {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    ENG_TYPE(ScrollRect)
public:
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    Ref<RectTransform> content;
    /// The visible area; this object's own rect when not set.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    /// Canvas units per wheel step.
    float scrollSensitivity = 1;
    /// Run with the normalized position whenever the content moves.
    ListenerList<Vec2> onValueChanged;

    Vec2 velocity{0};
    bool IsDragging() const { return dragging_; }

    Vec2 NormalizedPosition();
    void SetNormalizedPosition(Vec2 value);
    float HorizontalNormalizedPosition();
    float VerticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }
    void StopMovement() { velocity = Vec2(0); }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

private:
    RectTransform* ViewRect() const;
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);
    void SetNormalizedAxis(float value, int axis);
    float NormalizedAxis(int axis);
    static float RubberDelta(float overStretching, float viewSize);

    struct Box {
        Vec2 min{0}, max{0};
        Vec2 Size() const { return max - min; }
        bool operator==(const Box&) const = default;
    };
    Box viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
    Vec2 pointerStart_{0};
    Vec2 contentStart_{0};
    Vec2 prevPosition_{0};
    bool dragging_ = false;
    bool scrolling_ = false;
};

}  // namespace eng
