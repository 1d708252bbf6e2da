#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

// Places the active children of its object in a row, a column or a grid, from the top-left
// corner inside the padding. Children keep their own sizes (cells set them in a grid). With
// `fitContent` the group's own size grows or shrinks to hold them (a scroll view's content).
class LayoutGroup : public Component {
public:
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };
    Padding padding;
    float spacing = 0.0f;
    bool fitContent = false;
    // Centre the row or column across its other axis.
    bool centreAcross = false;
    // Centre the active children along the row or column, so hidden ones leave no gap at one end.
    bool centreAlong = false;

    virtual void SetLayout() = 0;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    void SetLayout() override;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    void SetLayout() override;
};

class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 cellSpacing{0, 0};
    // Columns per row; 0 fits as many as the width holds.
    int columns = 0;
    void SetLayout() override;
};

}  // namespace engine
