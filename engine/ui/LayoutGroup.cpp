/*
 * Arranges a group's active children by overwriting their anchors, positions and sizes when
 * SetLayout is called. Rows and columns share LayOutLine, which swaps the roles of x and y, while
 * the grid computes cells from a running index. Sizes are read as they stand at the call, so
 * nested groups that fit their content have to be laid out before the group around them.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Tests each child's own active flag and keeps child order; children without a RectTransform take
// no space.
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
    // The anchored position moves the pivot, so the pivot's share of the size is added. At x 10, y
    // 20, size 100 by 40 and a centred pivot, the result is (60, -40).
    rt->anchoredPosition = {x + size.x * rt->pivot.x, -y - size.y * (1 - rt->pivot.y)};
    rt->sizeDelta = size;
}

// An axis whose flag is false keeps its size, and the number passed for it is ignored.
void Fit(RectTransform* self, float w, float h, bool width, bool height) {
    if (self == nullptr) return;
    if (width) self->SetSizeWithCurrentAnchors(0, w);
    if (height) self->SetSizeWithCurrentAnchors(1, h);
}

// A row (horizontal) or a column: "along" is the axis the children follow, "across" the other.
void LayOutLine(LayoutGroup& group, bool horizontal) {
    RectTransform* self = group.GetComponent<RectTransform>();
    if (self == nullptr) return;
    const Vector2 own = self->Size();
    const LayoutGroup::Padding& pad = group.padding;
    const float alongStart = horizontal ? pad.left : pad.top, alongEnd = horizontal ? pad.right : pad.bottom;
    const float acrossStart = horizontal ? pad.top : pad.left,
                acrossEnd = horizontal ? pad.bottom : pad.right;
    const float ownAcross = horizontal ? own.y : own.x;
    const std::vector<RectTransform*> children = ActiveChildren(group.GetGameObject());
    float along = alongStart, thickest = 0;
    // Skipped when the group fits its content, as there is then no spare room to share. The check
    // for children also keeps size() - 1 from wrapping. Three children of 100 with spacing 10 in
    // an unpadded 500 take 320, so the first starts at 90.
    if (group.centreAlong && !group.fitContent && !children.empty()) {
        float length = group.spacing * static_cast<float>(children.size() - 1);
        for (RectTransform* c : children)
            length += horizontal ? c->Size().x : c->Size().y;
        const float room = (horizontal ? own.x : own.y) - alongStart - alongEnd;
        along += (room - length) * 0.5f;
    }
    for (RectTransform* c : children) {
        const Vector2 s = c->Size();
        const float sizeAlong = horizontal ? s.x : s.y, sizeAcross = horizontal ? s.y : s.x;
        // Centring uses the group's full size across; the padding on that axis counts only when
        // centring is off.
        const float across = group.centreAcross ? (ownAcross - sizeAcross) * 0.5f : acrossStart;
        if (horizontal)
            Place(c, along, across, s);
        else
            Place(c, across, along, s);
        along += sizeAlong + group.spacing;
        thickest = std::max(thickest, sizeAcross);
    }
    if (!group.fitContent) return;
    // The loop leaves one spacing too many after the last child, removed here. With padding 5 and
    // two children of 100 spaced 10, along ends at 225 and the length is 220. The max keeps an
    // empty group from falling below its padding.
    const float length = std::max(along - group.spacing, alongStart) + alongEnd;
    const float depth = thickest + acrossStart + acrossEnd;
    if (horizontal)
        Fit(self, length, depth, true, false);
    else
        Fit(self, depth, length, false, true);
}

}  // namespace

void HorizontalLayoutGroup::SetLayout() {
    LayOutLine(*this, true);
}

void VerticalLayoutGroup::SetLayout() {
    LayOutLine(*this, false);
}

void GridLayoutGroup::SetLayout() {
    RectTransform* self = GetComponent<RectTransform>();
    if (self == nullptr) return;
    const Vector2 own = self->Size();
    int cols = columns;
    if (cols <= 0) {
        // One spacing is added because n cells have only n - 1 gaps: 320 wide with cells of 100
        // and spacing 10 gives 330 / 110 = 3 columns. The inner max prevents division by zero, and
        // the outer one keeps a column in a narrow group.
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
    // Rounds up, so 7 children in 3 columns need 3 rows and no children need 0, where the max
    // below keeps the spacing from going negative.
    const int rows = (i + cols - 1) / cols;
    if (fitContent)
        Fit(self, 0, padding.top + padding.bottom + rows * cellSize.y + std::max(rows - 1, 0) * cellSpacing.y,
            false, true);
}

}  // namespace engine
