#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

std::vector<RectTransform*> ActiveChildren(const GameObject* o) {
    std::vector<RectTransform*> out;
    for (GameObject* c : o->Children())
        if (c->ActiveSelf())
            if (RectTransform* rt = c->GetComponent<RectTransform>()) out.push_back(rt);
    return out;
}

// Pins a child by its top-left corner at (x, -y) from the parent's top-left.
void Place(RectTransform* rt, float x, float y, Vector2 size) {
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->anchoredPosition = {x + size.x * rt->pivot.x, -y - size.y * (1 - rt->pivot.y)};
    rt->sizeDelta = size;
}

void Fit(RectTransform* self, float w, float h, bool width, bool height) {
    if (self == nullptr) return;
    if (width) self->SetSizeWithCurrentAnchors(0, w);
    if (height) self->SetSizeWithCurrentAnchors(1, h);
}

}  // namespace

void HorizontalLayoutGroup::SetLayout() {
    RectTransform* self = GetComponent<RectTransform>();
    if (self == nullptr) return;
    const Vector2 own = self->Size();
    float x = padding.left, tallest = 0;
    for (RectTransform* c : ActiveChildren(GetGameObject())) {
        const Vector2 s = c->Size();
        const float y = centreAcross ? (own.y - s.y) * 0.5f : padding.top;
        Place(c, x, y, s);
        x += s.x + spacing;
        tallest = std::max(tallest, s.y);
    }
    if (fitContent)
        Fit(self, std::max(x - spacing, padding.left) + padding.right, tallest + padding.top + padding.bottom,
            true, false);
}

void VerticalLayoutGroup::SetLayout() {
    RectTransform* self = GetComponent<RectTransform>();
    if (self == nullptr) return;
    const Vector2 own = self->Size();
    float y = padding.top, widest = 0;
    for (RectTransform* c : ActiveChildren(GetGameObject())) {
        const Vector2 s = c->Size();
        const float x = centreAcross ? (own.x - s.x) * 0.5f : padding.left;
        Place(c, x, y, s);
        y += s.y + spacing;
        widest = std::max(widest, s.x);
    }
    if (fitContent)
        Fit(self, widest + padding.left + padding.right, std::max(y - spacing, padding.top) + padding.bottom,
            false, true);
}

void GridLayoutGroup::SetLayout() {
    RectTransform* self = GetComponent<RectTransform>();
    if (self == nullptr) return;
    const Vector2 own = self->Size();
    int cols = columns;
    if (cols <= 0) {
        const float avail = own.x - padding.left - padding.right + cellSpacing.x;
        cols = std::max(1, static_cast<int>(std::floor(avail / std::max(cellSize.x + cellSpacing.x, 1.0f))));
    }
    int i = 0;
    for (RectTransform* c : ActiveChildren(GetGameObject())) {
        const int col = i % cols, row = i / cols;
        Place(c, padding.left + col * (cellSize.x + cellSpacing.x),
              padding.top + row * (cellSize.y + cellSpacing.y), cellSize);
        ++i;
    }
    const int rows = (i + cols - 1) / cols;
    if (fitContent)
        Fit(self, 0, padding.top + padding.bottom + rows * cellSize.y + std::max(rows - 1, 0) * cellSpacing.y,
            false, true);
}

}  // namespace engine
