/*
 * Turns the frame's input into calls on handler components, all sharing one PointerEventData that
 * is passed by reference, so a change made by one handler is seen by the next. PreFrame feeds
 * queued events through Dispatch to the press, move and release steps, and each of these first
 * raycasts and, early or late, updates the hover chain. A press records the press and drag
 * targets, moves act on them, and the release uses them one last time before clearing them.
 * Targets are kept as Refs because a handler may destroy any of them between two sends.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/physics_raycaster.h"
#include "engine/ui/ui_system.h"

namespace eng {

Camera* PointerEventData::EnterEventCamera() const { return pointerCurrentRaycast.camera.Get(); }
Camera* PointerEventData::PressEventCamera() const { return pointerPressRaycast.camera.Get(); }

namespace ExecuteEvents {

bool IsEventTrigger(const Component* c) { return dynamic_cast<const EventTrigger*>(c) != nullptr; }

// Execute asks this twice per component, while collecting and again right before the call, so a
// component disabled by an earlier handler of the same event is skipped. A component without an
// IEventFilter takes every type.
bool Accepts(Component* c, EventTriggerType type) {
    if (!c || c->IsDestroying() || !c->IsActiveAndEnabled()) return false;
    if (auto* f = dynamic_cast<IEventFilter*>(c)) return f->HandlesEvent(type);
    return true;
}

}  // namespace ExecuteEvents

using ExecuteEvents::Execute;
using ExecuteEvents::ExecuteHierarchy;
using ExecuteEvents::GetEventHandler;

EventSystem::EventSystem() {
    if (World* w = World::Current()) w->GetOrCreateSystem<UiSystem>();
}

// Needs a current World, as the pointer is dereferenced unchecked.
EventSystem& EventSystem::Current() { return *World::Current()->GetOrCreateSystem<EventSystem>(); }

// The list holds raw pointers, so a raycaster has to be removed before it is destroyed. Removing
// one that was not added changes nothing.
void EventSystem::Remove(PhysicsRaycaster* r) {
    physicsRaycasters_.erase(std::remove(physicsRaycasters_.begin(), physicsRaycasters_.end(), r),
                             physicsRaycasters_.end());
}

void EventSystem::OnObjectDestroying(SceneObject* object) {
    // Refs turn null by themselves; a destroyed selection just ends.
    if (selected_.Get() == object) selected_.Reset();
}

bool EventSystem::IsPointerOverGameObject() const { return data_.pointerCurrentRaycast.IsValid(); }

bool EventSystem::IsPointerOverUi() const {
    return data_.pointerCurrentRaycast.IsValid() && data_.pointerCurrentRaycast.isUi;
}

// ---- raycasts ------------------------------------------------------------------

void EventSystem::RaycastAll(Vec2 pos, std::vector<RaycastResult>& out) {
    out.clear();
    static std::vector<UiElement> elements;  // reused: no allocation per raycast
    elements.clear();
    // Looked up, not created: a system made during the PreFrame phase would
    // shift the World's system list under its own loop.
    if (World* w = World::Current()) {
        if (UiSystem* ui = w->GetSystem<UiSystem>()) ui->CollectElements(elements);
    }
    // Elements come in draw order, so walking backwards puts the topmost hit first, which is the
    // one Raycast takes.
    for (size_t i = elements.size(); i-- > 0;) {
        const UiElement& e = elements[i];
        if (!e.graphic->raycastTarget || !e.blocksRaycasts || !e.canvas->receivesEvents) continue;
        // The clip rectangle holds its minimum corner in x, y and its maximum corner in z, w, in
        // screen pixels. A point exactly on an edge still counts as inside.
        if (e.clipped && (pos.x < e.clip.x || pos.y < e.clip.y || pos.x > e.clip.z || pos.y > e.clip.w)) continue;
        Vec2 local;
        if (!ScreenToLocalPlane(e.toScreen, pos, local) || !e.graphic->HitTest(local)) continue;
        RaycastResult r;
        r.gameObject.Reset(e.graphic->GetSceneObject());
        r.isUi = true;
        r.camera.Reset(e.canvas->EventCamera());
        r.worldPosition = e.graphic->GetTransform()->TransformPoint(Vec3(local, 0));
        r.worldNormal = -e.graphic->GetTransform()->Forward();
        r.screenPosition = pos;
        r.sortingOrder = e.canvas->EffectiveSortingOrder();
        // The index in draw order, so a larger depth was drawn later and lies further in front.
        r.depth = static_cast<int>(i);
        out.push_back(r);
    }
    if (!out.empty()) return;

    // Nothing of the UI there: the 3D objects, nearest camera layer first.
    // A member buffer: this runs for every pointer event, and must not allocate.
    std::vector<PhysicsRaycaster*>& order = raycasterOrder_;
    order.assign(physicsRaycasters_.begin(), physicsRaycasters_.end());
    // An insertion sort keeps equal depths in registration order without the
    // temporary buffer of a stable sort; there are only a few raycasters.
    auto depth = [](PhysicsRaycaster* r) {
        Camera* c = r->EventCamera();
        return c ? c->depth : 0.0f;
    };
    // Sorts by descending camera depth. With A at 0, B at 5 and C at 5 registered in that order, B
    // moves before A, then C passes A but stops at B because the comparison is strict, giving B,
    // C, A.
    for (size_t i = 1; i < order.size(); ++i) {
        PhysicsRaycaster* r = order[i];
        size_t j = i;
        for (; j > 0 && depth(order[j - 1]) < depth(r); --j) order[j] = order[j - 1];
        order[j] = r;
    }
    // Hits are appended raycaster by raycaster, so a hit from a camera of higher depth comes first
    // whatever its distance.
    for (PhysicsRaycaster* r : order) r->Raycast(pos, out);
}

bool EventSystem::Raycast(Vec2 pos, RaycastResult& out) {
    RaycastAll(pos, hits_);
    if (hits_.empty()) {
        out.Clear();
        return false;
    }
    out = hits_.front();
    return true;
}

// ---- pointer processing ------------------------------------------------------------

void EventSystem::PreFrame() {
    World* w = World::Current();
    InputSystem* in = w ? w->GetSystem<InputSystem>() : nullptr;
    if (!in || !sendEvents) return;
    if (in->frameEvents.empty()) {
        // The hover is refreshed even without events, since objects can move, appear or vanish
        // under a resting pointer.
        if (in->anyPointerSeen) UpdateHover(in->position);
    } else {
        // Handlers may inject input; that lands in the next frame's queue.
        for (size_t i = 0; i < in->frameEvents.size(); ++i) Dispatch(PointerEvent(in->frameEvents[i]));
    }
    if (in->wheel.x != 0 || in->wheel.y != 0) {
        data_.scrollDelta = in->wheel;
        // Uses the hit of the latest raycast, so scrolling goes to what lies under the pointer
        // after this frame's events. The delta is zeroed afterwards so that later events do not
        // carry it.
        SceneObject* over = data_.pointerCurrentRaycast.gameObject.Get();
        ExecuteHierarchy<IScrollHandler>(over, EventTriggerType::Scroll, [&](IScrollHandler& h) { h.OnScroll(data_); });
        data_.scrollDelta = Vec2(0);
    }
}

void EventSystem::Dispatch(const PointerEvent& e) {
    switch (e.action) {
        case PointerAction::Down: ProcessPress(e.position, e.pointerId); break;
        case PointerAction::Move: ProcessMove(e.position); break;
        case PointerAction::Up: ProcessRelease(e.position); break;
    }
}

void EventSystem::UpdateHover(const Vec2& position) {
    data_.delta = position - data_.position;
    data_.position = position;
    Raycast(position, data_.pointerCurrentRaycast);
    HandleEnterExit(data_.pointerCurrentRaycast.gameObject.Get());
}

// Moves the hover from the previous object to `target`, sending exits from the old object upwards,
// then enters from the new one upwards. Going from child A to child B of one panel exits A and
// enters B, while the panel and everything above it get nothing. A null target exits everything.
// If the previous object was destroyed, the survivors in hovered_ are exited and the whole chain
// of `target` is entered afresh.
void EventSystem::HandleEnterExit(SceneObject* target) {
    SceneObject* current = data_.pointerEnter.Get();
    if (!target || !current) {
        for (size_t i = 0; i < hovered_.size(); ++i) {
            if (SceneObject* h = hovered_[i].Get()) {
                Execute<IPointerExitHandler>(h, EventTriggerType::PointerExit,
                                             [&](IPointerExitHandler& x) { x.OnPointerExit(data_); });
            }
        }
        hovered_.clear();
        if (!target) {
            data_.pointerEnter.Reset();
            return;
        }
    }
    if (current == target) return;
    // The deepest object that both chains share stays entered.
    SceneObject* common = nullptr;
    // When one object is an ancestor of the other, that ancestor is the common one: moving to a
    // parent only sends exits, moving to a child only enters.
    if (current) {
        for (Transform* a = current->GetTransform(); a && !common; a = a->Parent()) {
            for (Transform* b = target->GetTransform(); b; b = b->Parent()) {
                if (a == b) {
                    common = a->GetSceneObject();
                    break;
                }
            }
        }
        for (Transform* t = current->GetTransform(); t; t = t->Parent()) {
            SceneObject* o = t->GetSceneObject();
            if (o == common) break;
            Execute<IPointerExitHandler>(o, EventTriggerType::PointerExit,
                                         [&](IPointerExitHandler& x) { x.OnPointerExit(data_); });
            // Also drops entries whose object has since been destroyed.
            hovered_.erase(std::remove_if(hovered_.begin(), hovered_.end(),
                                          [&](const Ref<SceneObject>& r) { return r.Get() == o || !r; }),
                           hovered_.end());
        }
    }
    data_.pointerEnter.Reset(target);
    chain_.clear();
    for (Transform* t = target->GetTransform(); t; t = t->Parent()) {
        if (t->GetSceneObject() == common) break;
        chain_.push_back(t->GetSceneObject());
    }
    // A local copy as Refs: an enter handler may destroy objects further up the chain, and these
    // then read as null and are skipped.
    std::vector<Ref<SceneObject>> entered(chain_.begin(), chain_.end());
    for (auto& ref : entered) {
        if (SceneObject* o = ref.Get()) {
            Execute<IPointerEnterHandler>(o, EventTriggerType::PointerEnter,
                                          [&](IPointerEnterHandler& x) { x.OnPointerEnter(data_); });
            hovered_.push_back(ref);
        }
    }
}

// The new selection is stored before any handler runs, so OnDeselect already sees it as current
// and may itself select something else without being overwritten.
void EventSystem::SetSelectedGameObject(SceneObject* object, PointerEventData* data) {
    if (selected_.Get() == object) return;
    Ref<SceneObject> old = selected_;
    selected_.Reset(object);
    if (SceneObject* o = old.Get()) {
        Execute<IDeselectHandler>(o, EventTriggerType::Deselect, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    }
    // Fails when OnDeselect changed the selection or destroyed `object`. The pointer is only
    // compared here, not followed, until that is known.
    if (object && selected_.Get() == object) {
        Execute<ISelectHandler>(object, EventTriggerType::Select, [&](ISelectHandler& h) { h.OnSelect(data); });
    }
}

// Pressing the selected object, or a child whose nearest select handler it is, keeps the
// selection. Any other press clears it, and selecting the pressed object is left to the handlers.
void EventSystem::Deselect(SceneObject* pressed) {
    SceneObject* handler = GetEventHandler<ISelectHandler>(pressed, EventTriggerType::Select);
    if (handler != selected_.Get()) SetSelectedGameObject(nullptr, &data_);
}

void EventSystem::ProcessPress(const Vec2& position, int pointerId) {
    data_.pointerId = pointerId;
    data_.position = position;
    data_.delta = Vec2(0);
    Raycast(position, data_.pointerCurrentRaycast);
    Ref<SceneObject> current = data_.pointerCurrentRaycast.gameObject;
    HandleEnterExit(current.Get());

    data_.eligibleForClick = true;
    data_.dragging = false;
    data_.useDragThreshold = true;
    data_.pressPosition = position;
    data_.pointerPressRaycast = data_.pointerCurrentRaycast;
    data_.pointerDrag.Reset();
    pressed_ = true;

    // Runs before pointer-down, otherwise a selection made by a down handler would be cleared
    // again at once.
    Deselect(current.Get());
    SceneObject* pressedTarget = ExecuteHierarchy<IPointerDownHandler>(
        current.Get(), EventTriggerType::PointerDown, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    // Without a down handler the click handler is the press target.
    if (!pressedTarget)
        pressedTarget = GetEventHandler<IPointerClickHandler>(current.Get(), EventTriggerType::PointerClick);

    // Each press is measured against the one before it, so the count can go past two. With a limit
    // of 0.3, presses of one target at 1.0, 1.2 and 1.45 seconds count 1, 2, 3, and one at 1.8
    // starts again at 1.
    float now = World::Current() ? Time::UnscaledTime() : 0;
    if (pressedTarget && pressedTarget == data_.lastPress.Get() && now - data_.clickTime < doubleClickTime) {
        ++data_.clickCount;
    } else {
        data_.clickCount = 1;
    }
    data_.clickTime = now;
    data_.pointerPress.Reset(pressedTarget);
    data_.rawPointerPress = current;

    // Found separately from the press target, so a press on a button inside a draggable list can
    // have the button as press target and the list as drag target. The initialize handler may
    // clear useDragThreshold to start the drag on the first movement.
    SceneObject* drag = GetEventHandler<IDragHandler>(current.Get(), EventTriggerType::Drag);
    data_.pointerDrag.Reset(drag);
    if (drag) {
        Execute<IInitializePotentialDragHandler>(
            drag, EventTriggerType::InitializePotentialDrag,
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
    }
}

void EventSystem::ProcessMove(const Vec2& position) {
    data_.delta = position - data_.position;
    data_.position = position;
    Raycast(position, data_.pointerCurrentRaycast);
    HandleEnterExit(data_.pointerCurrentRaycast.gameObject.Get());
    if (!pressed_) return;
    SceneObject* drag = data_.pointerDrag.Get();
    if (!drag || !data_.IsPointerMoving()) return;
    if (!data_.dragging) {
        // Compares squared lengths from the press position, so slow movement adds up over several
        // events. With a threshold of 10, an offset of (6, 8) gives 100 and starts the drag, while
        // (6, 7) gives 85 and does not.
        Vec2 moved = data_.pressPosition - position;
        bool start = !data_.useDragThreshold || glm::dot(moved, moved) >= dragThreshold * dragThreshold;
        if (!start) return;
        Execute<IBeginDragHandler>(drag, EventTriggerType::BeginDrag,
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        // Set after the call, so OnBeginDrag still sees `dragging` as false. The first OnDrag
        // follows within the same move.
        data_.dragging = true;
    }
    // The press target loses its click once another object takes the drag.
    if (data_.pointerPress.Get() != data_.pointerDrag.Get()) {
        if (SceneObject* press = data_.pointerPress.Get()) {
            Execute<IPointerUpHandler>(press, EventTriggerType::PointerUp,
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        }
        data_.eligibleForClick = false;
        data_.pointerPress.Reset();
        data_.rawPointerPress.Reset();
    }
    // Read again because the begin-drag or pointer-up handlers may have destroyed the drag target.
    if (SceneObject* d = data_.pointerDrag.Get()) {
        Execute<IDragHandler>(d, EventTriggerType::Drag, [&](IDragHandler& h) { h.OnDrag(data_); });
    }
}

void EventSystem::ProcessRelease(const Vec2& position) {
    data_.delta = position - data_.position;
    data_.position = position;
    Raycast(position, data_.pointerCurrentRaycast);
    Ref<SceneObject> current = data_.pointerCurrentRaycast.gameObject;

    Ref<SceneObject> press = data_.pointerPress;
    if (SceneObject* p = press.Get()) {
        Execute<IPointerUpHandler>(p, EventTriggerType::PointerUp, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    }
    SceneObject* clickHandler = GetEventHandler<IPointerClickHandler>(current.Get(), EventTriggerType::PointerClick);
    // Testing `press` first keeps a missing press target from matching a missing click handler,
    // both being null. A press target destroyed by its own pointer-up gets no click either. Drop
    // is sent only when no click was.
    if (press && press.Get() == clickHandler && data_.eligibleForClick) {
        Execute<IPointerClickHandler>(press.Get(), EventTriggerType::PointerClick,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    } else if (data_.pointerDrag && data_.dragging) {
        ExecuteHierarchy<IDropHandler>(current.Get(), EventTriggerType::Drop,
                                       [&](IDropHandler& h) { h.OnDrop(data_); });
    }
    data_.eligibleForClick = false;
    // Kept for the double-click test of the next press. A press target lost to a drag is null
    // here, so the earlier value stays.
    if (press) data_.lastPress = press;
    data_.pointerPress.Reset();
    data_.rawPointerPress.Reset();
    if (SceneObject* d = data_.pointerDrag.Get(); d && data_.dragging) {
        Execute<IEndDragHandler>(d, EventTriggerType::EndDrag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    }
    // Cleared only after end-drag, whose handlers still read the drag state.
    data_.dragging = false;
    data_.pointerDrag.Reset();
    pressed_ = false;
    // Comes last, so the handlers above still see the hover target from before the release. If one
    // of them destroyed the hit object, the Ref is null and everything hovered is exited.
    HandleEnterExit(current.Get());
}

}  // namespace eng
