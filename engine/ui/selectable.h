#pragma once
// Interactive widgets: the Selectable base (interactable switch, state colours
// on a target graphic), Button, Toggle and ToggleGroup.
//
// A widget is interactable when its own `interactable` is set and no canvas
// group above it says otherwise. A non-interactable widget still receives the
// pointer (it blocks what lies behind it) but does not react.
// State colours (ColorTint): normal, highlighted (pointer over), pressed,
// selected, disabled, multiplied onto the target graphic's colour through its
// state tint, so the graphic's own colour stays as set.

#include "engine/core/component.h"
#include "engine/core/listener_list.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/ui/event_data.h"
#include "engine/ui/graphic.h"

namespace eng {

enum class SelectableTransition { None = 0, ColorTint = 1 };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    void Reflect(Reflector& r);
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnDisable() override;
    void Update() override;

    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    /// Gets the state colours; the graphic on the same object when not set.
    Ref<Graphic> targetGraphic;

    /// `interactable`, and every canvas group above allows interaction.
    bool IsInteractable() const;
    void SetInteractable(bool value);
    bool IsPressed() const { return pointerDown_ && pointerInside_; }
    bool IsHighlighted() const { return pointerInside_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect(PointerEventData* e) override;
    void OnDeselect(PointerEventData* e) override;

    /// Applies the state colour now (also done every frame).
    void RefreshState();

protected:
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    bool selected_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
    ENG_TYPE(Button)
public:
    /// Run on a click while the button is interactable.
    ListenerList<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    /// A click from code (keyboard, tests): runs onClick when interactable.
    void Press();
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    ENG_TYPE(Toggle)
public:
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    /// The check mark: shown while on.
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    /// Run with the new value whenever it changes (by click or SetIsOn).
    ListenerList<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = true;
    ToggleGroup* registeredGroup_ = nullptr;
};

/// At most one of its toggles is on; with `allowSwitchOff` false, exactly one.
class ToggleGroup : public Behaviour {
    ENG_TYPE(ToggleGroup)
public:
    ToggleGroup() { wantsUpdates = false; }
    void Reflect(Reflector& r) override;
    void Start() override;

    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    /// Turns the others off.
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    void EnsureValidState();

    // Registration by the toggles.
    void Register(Toggle* t);
    void Unregister(Toggle* t);

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace eng
