#pragma once

#include <deque>

#include "engine/render/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

// A ribbon behind a moving object: a point is left in world space whenever the object has moved
// minVertexDistance since the last one, each point lives `time` seconds of game time, and width
// and colour run from start (at the object) to end (at the oldest point).
class TrailRenderer : public Renderer {
public:
    float time = 5.0f;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    Color startColor = Color::White();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;
    // While false no point is added; the ones left age away.
    bool emitting = true;

    void Clear();
    // Points left behind, not counting the object's own position.
    int PositionCount() const { return static_cast<int>(_points.size()); }

    void _Emit(DrawEmitter& emitter, const Matrix2D& toWorld) const override;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Point {
        Vector2 position;
        double born = 0.0;
    };
    std::deque<Point> _points;
};

}  // namespace engine
