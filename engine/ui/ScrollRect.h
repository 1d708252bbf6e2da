#pragma once

#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class RectTransform;

// Clips drawing and the hit test below it to its rectangle.
class RectMask2D : public Component {};

// A view that moves its content under drags, clipped to its viewport (which carries a
// RectMask2D), kept inside the content's bounds, and gliding on after a release with inertia.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // its own rectangle when unset
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    // Fraction of the speed kept after one second.
    float decelerationRate = 0.135f;

    Vector2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }
    // 0..1 along each axis: x 0 left edge shown, y 1 top edge shown.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void LateUpdate() override;

private:
    RectTransform* _View() const;
    // Moves the content by `d` canvas units; returns the movement kept after the bounds.
    Vector2 _Move(Vector2 d);
    bool _dragging = false;
    Vector2 _velocity;
    Vector2 _dragMoved;
};

}  // namespace engine
