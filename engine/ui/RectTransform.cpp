/*
 * Resolves anchors, pivot and offsets into rectangles in canvas units. _Compute needs the parent's
 * rectangle, and ParentRect asks the nearest ancestor that has one, so the calls climb until a
 * Canvas or the fixed fallback answers. Outside a pass this climb is repeated on each call; inside
 * one, results are kept under the pass number.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Canvas* RectTransform::GetCanvas() const {
    return GetGameObject() != nullptr ? GetGameObject()->GetComponentInParent<Canvas>(true) : nullptr;
}

Rect RectTransform::ParentRect() const {
    const GameObject* self = GetGameObject();
    if (self == nullptr) return {};
    if (const Canvas* own = self->GetComponent<Canvas>()) return own->CanvasRect();
    // Ancestors with neither component are stepped over, so plain grouping objects do not affect
    // placement.
    for (const GameObject* o = self->Parent(); o != nullptr; o = o->Parent()) {
        if (const RectTransform* rt = o->GetComponent<RectTransform>()) return rt->CanvasRect();
        if (const Canvas* c = o->GetComponent<Canvas>()) return c->CanvasRect();
    }
    return {0, 0, 1280, 720};
}

namespace {
// Zero means no pass is open, which is why the counter skips it when it wraps.
unsigned gPass = 0;
unsigned gPassCounter = 0;
int gPassDepth = 0;
}  // namespace

void RectTransform::_BeginPass() {
    // Nested passes join the outermost one and share its number, so the cache stays valid until
    // the last _EndPass.
    if (gPassDepth++ == 0) {
        if (++gPassCounter == 0) gPassCounter = 1;
        gPass = gPassCounter;
    }
}

void RectTransform::_EndPass() {
    if (gPassDepth > 0 && --gPassDepth == 0) gPass = 0;
}

// Within a pass, a changed anchor or size goes unseen once the rectangle has been computed.
Rect RectTransform::CanvasRect() const {
    if (gPass == 0) return _Compute();
    if (_cachedPass != gPass) {
        _cached = _Compute();
        _cachedPass = gPass;
    }
    return _cached;
}

Rect RectTransform::_Compute() const {
    // A canvas's own rectangle is the screen in canvas units, whatever its anchors say.
    if (const Canvas* own = GetGameObject() != nullptr ? GetGameObject()->GetComponent<Canvas>() : nullptr)
        return own->CanvasRect();
    const Rect p = ParentRect();
    const float x0 = p.x + p.width * anchorMin.x, x1 = p.x + p.width * anchorMax.x;
    const float y0 = p.y + p.height * anchorMin.y, y1 = p.y + p.height * anchorMax.y;
    // In a parent 200 wide at x 0, anchors 0 to 1, a sizeDelta of -20 and a centred pivot give
    // width 180 and a left edge at 10.
    const float w = (x1 - x0) + sizeDelta.x, h = (y1 - y0) + sizeDelta.y;
    const float px = x0 + (x1 - x0) * pivot.x + anchoredPosition.x;
    const float py = y0 + (y1 - y0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Vector2 RectTransform::Size() const {
    const Rect r = CanvasRect();
    return {r.width, r.height};
}

// Solves _Compute's size formula for sizeDelta: a size of 150 across a full 200 span stores -50,
// while equal anchors store the size itself.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Rect p = ParentRect();
    if (axis == 0)
        sizeDelta.x = size - p.width * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - p.height * (anchorMax.y - anchorMin.y);
}

void RectTransform::SetSize(Vector2 size) {
    SetSizeWithCurrentAnchors(0, size.x);
    SetSizeWithCurrentAnchors(1, size.y);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

bool RectTransform::ContainsCanvasPoint(Vector2 q) const {
    const Rect r = CanvasRect();
    // Left and bottom edges count as inside, right and top as outside, so touching neighbours do
    // not both claim a point on their shared edge.
    return q.x >= r.x && q.x < r.x + r.width && q.y >= r.y && q.y < r.y + r.height;
}

}  // namespace engine
