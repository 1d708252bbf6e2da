#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Color.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Graphic;

// A pressable element: its target graphic is tinted normal, pressed or disabled, and a click (or
// Enter while selected) raises onClick.
class Button : public Selectable,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    enum class Transition { ColorTint, Animation, None };

    Ref<Graphic> targetGraphic;  // the object's own graphic when unset
    Transition transition = Transition::ColorTint;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.92f, 0.92f, 0.92f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Event<> onClick;

    bool IsPressed() const { return _pressed; }
    // The tint the target shows now.
    Color CurrentTint() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;

protected:
    void LateUpdate() override;

private:
    void _Press();
    bool _pressed = false;
    Color _base;
    bool _baseKnown = false;
};

class ToggleGroup;

// An on/off element; in a group, turning one on turns the others off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<GameObject> graphic;  // shown while on
    void SetGroup(ToggleGroup* g);
    ToggleGroup* Group() const { return _group.Get(); }
    Event<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on, bool notify = true);
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;

protected:
    void OnDestroy() override;

private:
    bool _isOn = false;
    Ref<ToggleGroup> _group;
};

class ToggleGroup : public Component {
public:
    // Whether every toggle of the group may be off at once.
    bool allowSwitchOff = false;
    void _Register(Toggle* t);
    void _Unregister(Toggle* t);
    void _TurnedOn(Toggle* t);
    bool _MayTurnOff(const Toggle* t) const;
    Toggle* ActiveToggle() const;

private:
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine
