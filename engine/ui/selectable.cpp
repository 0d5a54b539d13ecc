/*
 * Tracks pointer and selection state for widgets and turns it into a tint on a target graphic,
 * with click actions and exclusive toggles on top. Pointer and selection handlers set flags and
 * then call RefreshState, which picks one colour; Update repeats that each frame. A toggle
 * registers with its group while enabled, and switching on makes the group switch the others off
 * through Toggle::Set. Those changes can run listeners, so the group's notifying loops work on
 * copies of its list or stop after the first change.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace eng {

ENG_REGISTER_COMPONENT(Button)
ENG_REGISTER_COMPONENT(Toggle)
ENG_REGISTER_COMPONENT(ToggleGroup)

void ColorBlock::Reflect(Reflector& r) {
    r.Field("normalColor", normalColor);
    r.Field("highlightedColor", highlightedColor);
    r.Field("pressedColor", pressedColor);
    r.Field("selectedColor", selectedColor);
    r.Field("disabledColor", disabledColor);
    r.Field("colorMultiplier", colorMultiplier);
}

// ---- Selectable ------------------------------------------------------------------

void Selectable::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("interactable", interactable);
    r.Field("transition", transition);
    r.Field("colors", colors);
    r.Field("targetGraphic", targetGraphic);
}

void Selectable::Awake() {
    // A graphic that was assigned explicitly is kept; the lookup only fills an empty reference.
    if (!targetGraphic) targetGraphic.Reset(GetSceneObject()->GetComponent<Graphic>());
    RefreshState();
}

void Selectable::OnDisable() {
    // Clearing both flags keeps a widget disabled under the pointer from coming back pressed or
    // highlighted.
    pointerDown_ = false;
    pointerInside_ = false;
    if (Graphic* g = targetGraphic.Get(); g && transition == SelectableTransition::ColorTint) {
        g->SetStateTint(colors.normalColor);
    }
}

// The state can change without a call to this object, through a canvas group above or a write to a
// public field, so it is polled.
void Selectable::Update() { RefreshState(); }

bool Selectable::IsInteractable() const { return interactable && GroupStateOf(GetTransform()).interactable; }

void Selectable::SetInteractable(bool value) {
    interactable = value;
    // Dropping the press means that switching the widget back on under a held pointer does not
    // resume it.
    if (!value) pointerDown_ = false;
    RefreshState();
}

void Selectable::RefreshState() {
    Graphic* g = targetGraphic.Get();
    if (!g || transition != SelectableTransition::ColorTint) return;
    // The order is the priority: disabled hides everything else, and pressed beats highlighted,
    // which beats selected. Pressed also needs the pointer inside, so dragging a held pointer off
    // the widget ends that look.
    Color c = !IsInteractable() ? colors.disabledColor
              : IsPressed()     ? colors.pressedColor
              : pointerInside_  ? colors.highlightedColor
              : selected_       ? colors.selectedColor
                                : colors.normalColor;
    // The multiplier scales alpha too, and each channel is capped at 1: doubling the default
    // disabled colour turns 0.78 and alpha 0.5 into 1 and 1.
    float m = colors.colorMultiplier;
    g->SetStateTint(
        Color(std::min(c.r * m, 1.0f), std::min(c.g * m, 1.0f), std::min(c.b * m, 1.0f), std::min(c.a * m, 1.0f)));
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // Set before the selection call, so a refresh triggered by selecting already sees the press.
    pointerDown_ = true;
    EventSystem::Current().SetSelectedGameObject(GetSceneObject());
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Release is accepted even when the widget is not interactable, otherwise a press could stay
    // stuck.
    pointerDown_ = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Recorded while not interactable as well, so the highlight is right as soon as interaction
    // returns.
    pointerInside_ = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    RefreshState();
}

void Selectable::OnSelect(PointerEventData*) {
    selected_ = true;
    RefreshState();
}

void Selectable::OnDeselect(PointerEventData*) {
    selected_ = false;
    RefreshState();
}

// ---- Button --------------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    // Checked here rather than in the click handler, so clicks from code obey the same conditions.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---- Toggle --------------------------------------------------------------------------

void Toggle::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("isOn", isOn_);
    r.Field("graphic", graphic);
    r.Field("group", group);
}

void Toggle::OnEnable() {
    // Registers with the group set in the fields. If two toggles of a group are both on, the one
    // enabled later wins and switches the earlier one off, with notification.
    SetGroup(group.Get());
    ShowGraphic();
}

void Toggle::OnDisable() {
    // The override replaces the base version, so the pointer flags and tint are reset only through
    // this call.
    Selectable::OnDisable();
    // A disabled toggle leaves the group's list, so it no longer counts as the active one even if
    // it is still on.
    if (registeredGroup_) registeredGroup_->Unregister(this);
    registeredGroup_ = nullptr;
}

void Toggle::Start() { ShowGraphic(); }

void Toggle::OnDestroy() {
    if (registeredGroup_) registeredGroup_->Unregister(this);
    registeredGroup_ = nullptr;
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (registeredGroup_ && registeredGroup_ != g) registeredGroup_->Unregister(this);
    group.Reset(g);
    registeredGroup_ = nullptr;
    // While inactive only the reference is stored; OnEnable calls back here to do the
    // registration.
    if (g && IsActiveAndEnabled()) {
        g->Register(this);
        registeredGroup_ = g;
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    // Ignoring an unchanged value prevents repeated events and ends recursion when a listener sets
    // the same value again.
    if (isOn_ == on) return;
    ToggleGroup* g = registeredGroup_;
    isOn_ = on;
    // isOn_ is already true here, so the group finds an active toggle throughout. The others
    // switch off and notify first, and this toggle's own event comes last.
    if (g && on) g->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetVisibleAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // In a group that must keep one toggle on, clicking the one that is on does nothing.
    if (isOn_ && registeredGroup_ && !registeredGroup_->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

// ---- ToggleGroup ----------------------------------------------------------------------

void ToggleGroup::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("allowSwitchOff", allowSwitchOff);
}

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::Register(Toggle* t) {
    // SetGroup may register the same toggle repeatedly, and a second entry would make the group
    // handle it twice.
    for (auto& r : toggles_)
        if (r.Get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // References that have become empty are removed in the same pass.
    toggles_.erase(
        std::remove_if(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& r) { return !r || r.Get() == t; }),
        toggles_.end());
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
    for (auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->IsOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool saved = allowSwitchOff;
    // Listeners run during the loop see switching off as allowed; the saved setting returns
    // afterwards.
    allowSwitchOff = true;
    std::vector<Ref<Toggle>> copy = toggles_;
    for (auto& r : copy)
        if (Toggle* t = r.Get()) t->Set(false, notify);
    allowSwitchOff = saved;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Set may run listeners that register or unregister toggles, which would invalidate iterators
    // into toggles_.
    std::vector<Ref<Toggle>> copy = toggles_;
    for (auto& r : copy) {
        Toggle* t = r.Get();
        if (t && t != toggle && t->IsOn()) t->Set(false, notify);
    }
}

void ToggleGroup::EnsureValidState() {
    // Does nothing when a toggle is already on, so a preset choice is kept.
    if (allowSwitchOff || AnyTogglesOn()) return;
    for (auto& r : toggles_) {
        if (Toggle* t = r.Get()) {
            // The first live toggle in registration order is chosen. Returning right after
            // matters, because its listeners may have changed the list being walked.
            t->SetIsOn(true);
            return;
        }
    }
}

}  // namespace eng
