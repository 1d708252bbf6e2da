/*
 * Turns pointer and submit events into button clicks and toggle changes, and keeps a button's
 * graphic tinted to match its state. Clicks and submits share one path, which acts only while the
 * element is interactable and active. A toggle asks its group before turning off and tells it
 * after turning on; the group then switches the others off through SetIsOn.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

Color Button::CurrentTint() const {
    if (!IsInteractable()) return disabledColor;
    if (_pressed) return pressedColor;
    if (EventSystem::current != nullptr && EventSystem::current->Selected() == this) return selectedColor;
    return normalColor;
}

void Button::LateUpdate() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.Get();
    if (g == nullptr) g = GetComponent<Graphic>();
    if (g == nullptr) return;
    // The graphic's own colour is saved once and each tint starts from it; multiplying the shown
    // colour again would darken it every frame (0.78, then about 0.61).
    if (!_baseKnown) {
        _base = g->color;
        _baseKnown = true;
    }
    g->color = _base * CurrentTint();
}

void Button::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) _pressed = true;
}

void Button::OnPointerUp(PointerEventData&) {
    // Clears without asking IsInteractable, so a button disabled while held does not stay pressed.
    _pressed = false;
}

void Button::OnPointerClick(PointerEventData&) {
    _Press();
}

void Button::OnSubmit() {
    _Press();
}

void Button::_Press() {
    if (!IsInteractable() || !IsActiveAndEnabled()) return;
    onClick.Raise();
}

void Toggle::SetGroup(ToggleGroup* g) {
    // Leaving the old group first keeps a toggle from being listed twice when the same group is
    // set again.
    if (ToggleGroup* old = _group.Get()) old->_Unregister(this);
    _group = g;
    if (g != nullptr) {
        g->_Register(this);
        if (_isOn) g->_TurnedOn(this);
    }
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == _isOn) return;
    if (!on && _group && !_group->_MayTurnOff(this)) return;
    _isOn = on;
    if (GameObject* g = graphic.Get()) g->SetActive(on);
    // The others go off first, so their onValueChanged comes before this one's, and theirs is
    // raised even when notify is false.
    if (on && _group) _group->_TurnedOn(this);
    if (notify) onValueChanged.Raise(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    OnSubmit();
}

void Toggle::OnSubmit() {
    if (IsInteractable() && IsActiveAndEnabled()) SetIsOn(!_isOn);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = _group.Get()) g->_Unregister(this);
}

void ToggleGroup::_Register(Toggle* t) {
    _toggles.push_back(t);
}

void ToggleGroup::_Unregister(Toggle* t) {
    // Also drops entries whose toggle is gone.
    std::erase_if(_toggles, [t](const Ref<Toggle>& r) { return r.Get() == nullptr || r.Get() == t; });
}

void ToggleGroup::_TurnedOn(Toggle* t) {
    for (auto& r : _toggles)
        if (Toggle* o = r.Get(); o != nullptr && o != t && o->IsOn()) {
            // Turning another off is allowed whatever allowSwitchOff says: one stays on.
            const bool keep = allowSwitchOff;
            allowSwitchOff = true;
            o->SetIsOn(false);
            allowSwitchOff = keep;
        }
}

bool ToggleGroup::_MayTurnOff(const Toggle*) const {
    return allowSwitchOff;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (const auto& r : _toggles)
        if (Toggle* t = r.Get(); t != nullptr && t->IsOn()) return t;
    return nullptr;
}

}  // namespace engine
