#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/render/Sprite.h"

namespace engine {

class Canvas;

// Placement of a UI element inside its parent's rectangle, in canvas units (origin lower-left,
// y up). The anchors are fractions of the parent's rectangle; equal anchors pin a point, spread
// anchors stretch with the parent. The pivot is the point of the element (0..1 of its size) that
// the anchored position moves.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    // Size beyond the anchors' span: the size itself when the anchors meet.
    Vector2 sizeDelta{100.0f, 100.0f};
    // Degrees counter-clockwise about the pivot; only drawing follows it (the hit test uses the
    // unrotated rectangle).
    float rotation = 0.0f;

    // The rectangle in its canvas's units.
    Rect CanvasRect() const;
    // Own size (anchors' span in the parent plus sizeDelta).
    Vector2 Size() const;
    // Sets sizeDelta so that the size is `size` along one or both axes.
    void SetSize(Vector2 size);
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Fills the parent: anchors 0..1, no offset.
    void Stretch();

    // The canvas this element lives on (the nearest one up the chain), or null.
    Canvas* GetCanvas() const;
    // The parent's rectangle (the canvas's own rectangle for a direct child of a canvas).
    Rect ParentRect() const;
    bool ContainsCanvasPoint(Vector2 p) const;

    // While a pass is open (the UI's draw or hit test, which change no rectangle), each
    // rectangle is computed once and reused.
    static void _BeginPass();
    static void _EndPass();

private:
    Rect _Compute() const;
    mutable Rect _cached;
    mutable unsigned _cachedPass = 0;
};

}  // namespace engine
