/*
 * Scrolls by shifting the content's anchoredPosition under a fixed view. Drags, inertia and
 * SetNormalizedPosition all go through _Move, which limits the shift and returns what was really
 * moved. OnDrag turns that into a velocity, and LateUpdate spends it after release.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* ScrollRect::_View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

Vector2 ScrollRect::_Move(Vector2 d) {
    RectTransform* c = content.Get();
    RectTransform* v = _View();
    if (c == nullptr || v == nullptr) return {};
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    const Vector2 before = c->anchoredPosition;
    c->anchoredPosition = before + d;
    // Keep the content covering the view: its edges may not come inside the view's.
    const Rect cr = c->CanvasRect(), vr = v->CanvasRect();
    // The correction is worked out after the trial move. If a view spans 0 to 200 and the top of
    // taller content has sunk to 190, fix.y is 10.
    Vector2 fix;
    if (cr.width <= vr.width)
        fix.x = vr.x - cr.x;
    else if (cr.x > vr.x)
        fix.x = vr.x - cr.x;
    else if (cr.x + cr.width < vr.x + vr.width)
        fix.x = vr.x + vr.width - (cr.x + cr.width);
    if (cr.height <= vr.height)
        fix.y = vr.y + vr.height - (cr.y + cr.height);  // short content sits at the top
    else if (cr.y + cr.height < vr.y + vr.height)
        fix.y = vr.y + vr.height - (cr.y + cr.height);
    else if (cr.y > vr.y)
        fix.y = vr.y - cr.y;
    // A disabled axis is left wherever it was, even if it is out of bounds.
    if (!horizontal) fix.x = 0;
    if (!vertical) fix.y = 0;
    c->anchoredPosition = c->anchoredPosition + fix;
    return c->anchoredPosition - before;
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
    _dragging = true;
    _velocity = {};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    const Vector2 moved = _Move(e.delta);
    const float dt = Time::unscaledDeltaTime;
    // Uses the distance really moved, so pulling against an edge builds no speed. A zero time step
    // keeps the old velocity and avoids a division by zero.
    if (dt > 0.0f) _velocity = Vector2{moved.x / dt, moved.y / dt};
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    _dragging = false;
    if (!inertia) _velocity = {};
}

void ScrollRect::LateUpdate() {
    if (_dragging) return;
    const float dt = Time::unscaledDeltaTime;
    if (!inertia || !(dt > 0.0f) || (_velocity.x == 0.0f && _velocity.y == 0.0f)) {
        _Move({});  // stays in bounds when the content or view changes size
        return;
    }
    const Vector2 want = _velocity * dt;
    const Vector2 moved = _Move(want);
    // The rate is the share of speed left after one second, so slowing does not depend on frame
    // rate: a rate of 0.25 over half a second keeps 0.5.
    const float keep = std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    _velocity = _velocity * keep;
    // An axis stopped by the bounds loses its speed.
    if (std::abs(moved.x - want.x) > 0.01f) _velocity.x = 0;
    if (std::abs(moved.y - want.y) > 0.01f) _velocity.y = 0;
    // Decay alone only approaches zero, so speeds below one unit per second are ended here.
    if (_velocity.Magnitude() < 1.0f) _velocity = {};
}

// Runs from 0 at the left and bottom to 1 at the right and top. Content 500 high at y -300 in a
// view of 200 at 0 gives 300 / 300 = 1. Content that fits reports 0 across and 1 up, which also
// avoids dividing by zero.
Vector2 ScrollRect::NormalizedPosition() const {
    RectTransform* c = content.Get();
    RectTransform* v = _View();
    if (c == nullptr || v == nullptr) return {0, 1};
    const Rect cr = c->CanvasRect(), vr = v->CanvasRect();
    const float rx = cr.width - vr.width, ry = cr.height - vr.height;
    return {rx > 0 ? (vr.x - cr.x) / rx : 0.0f, ry > 0 ? (vr.y - cr.y) / ry : 1.0f};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    const Vector2 now = NormalizedPosition();
    RectTransform* c = content.Get();
    RectTransform* v = _View();
    if (c == nullptr || v == nullptr) return;
    const Rect cr = c->CanvasRect(), vr = v->CanvasRect();
    // The content moves against the view: with 300 of hidden height, going from 1 to 0.5 raises it
    // by 150. An axis with nothing hidden asks for no move.
    _Move({-(p.x - now.x) * std::max(cr.width - vr.width, 0.0f),
           -(p.y - now.y) * std::max(cr.height - vr.height, 0.0f)});
}

}  // namespace engine
