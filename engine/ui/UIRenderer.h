#pragma once

#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class DrawList;

// Gathers every canvas's graphics in draw order (canvases by sorting order, lowest first; within
// one, depth first with parents under children), each canvas group's alpha applied and each
// RectMask2D clipping its subtree, then maps them to screen pixels.
class UIRenderer {
public:
    // The UI of this frame in canvas units, one mesh per root canvas, in draw order.
    static const std::vector<UIMeshBuilder>& Build();
    // Build, then append the triangles to `list` in target pixels (top-left origin, y down).
    static void AppendTo(DrawList& list, int width, int height);
    // Hooks the UI into the render stage so it draws over the world each frame.
    static void Install();
};

// The travelling highlight of a badge: a bright band sweeping across its graphic while enabled.
class UIShiny : public Component {
public:
    float duration = 1.2f;  // one sweep, seconds of real time
    float interval = 2.0f;  // pause between sweeps
    float width = 0.25f;    // band width as a fraction of the rectangle
    Color color{1.0f, 0.97f, 0.82f, 0.55f};

    // Where the band's centre is now, 0..1 across the rectangle (below 0 while resting).
    float BandPosition() const;
    void Emit(UIMeshBuilder& mesh) const;

protected:
    void OnEnable() override;

private:
    double _start = 0;
};

}  // namespace engine
