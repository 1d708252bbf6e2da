#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"

namespace engine {

class Canvas;
class GameObject;
class Selectable;

// What a UI element hears of a pointer. Positions are screen pixels (lower-left origin); `delta`
// is in the receiving canvas's units.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;
    Ref<GameObject> pointerPress;  // the object that took the press
    Ref<GameObject> pointerDrag;   // the object being dragged
    Ref<GameObject> hovered;       // the topmost element under the pointer
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};

// Runs the UI each frame: lays out the layout groups, hit-tests the pointers against every
// canvas (highest sorting order first, topmost element first within a canvas), delivers press,
// click and drag events, and moves the keyboard selection (Tab and arrows between selectables,
// Enter presses, Escape raises `onBack`). One per scene; it registers the hit test as the input's
// IsPointerOverUI.
class EventSystem : public Component {
public:
    static inline EventSystem* current = nullptr;
    // Escape (the phone's back button).
    static Event<>& OnBack();

    // The topmost element taking the pointer at a screen point, or null.
    static GameObject* Raycast(Vector2 screen);
    // Lays out every canvas's layout groups (the frame does this before hit tests and drawing).
    static void UpdateLayouts();

    Selectable* Selected() const { return _selected.Get(); }
    void SetSelected(Selectable* s);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void _Pointers();
    void _Keys();
    Selectable* _Next(Selectable* from, Vector2 direction, bool wrap) const;
    Ref<Selectable> _selected;
    struct Press {
        int id = 0;
        PointerEventData data;
        bool active = false;
        bool dragStarted = false;
        Ref<GameObject> dragHandler;
    };
    std::vector<Press> _presses;
};

// Something the pointer and the keyboard can act on: interactable unless turned off here or by a
// canvas group above it.
class Selectable : public Component {
public:
    bool interactable = true;
    bool IsInteractable() const;
    // Enter on the keyboard selection.
    virtual void OnSubmit() {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    // Whether Tab and the arrows stop here.
    virtual bool Navigable() const { return IsInteractable(); }
    // While set (a focused text field) the arrows and Enter go to it, not to navigation.
    virtual bool WantsKeys() const { return false; }
};

}  // namespace engine
