/*
 * Keeps a queue of timestamped world positions, oldest first, and draws it as a strip of quads.
 * LateUpdate drops expired points and adds new ones; _Emit works on a copy, extended to the
 * object's current position, so drawing leaves the queue unchanged.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

void TrailRenderer::Clear() {
    _points.clear();
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // A pooled trail starts afresh where it reappears instead of streaking from its old place.
    Clear();
}

void TrailRenderer::LateUpdate() {
    const double now = Time::time;
    // Points are queued in order of birth, so the first one young enough ends the search.
    while (!_points.empty() && now - _points.front().born >= static_cast<double>(time))
        _points.pop_front();
    if (!emitting) return;
    const Vector3 p = GetTransform().Position();
    const Vector2 here{p.x, p.y};
    if (_points.empty() || (here - _points.back().position).Magnitude() >= minVertexDistance)
        _points.push_back({here, now});
}

void TrailRenderer::_Emit(DrawEmitter& e, const Matrix2D& toWorld) const {
    if (!(time > 0.0f)) return;
    const double now = Time::time;
    std::vector<Point> line(_points.begin(), _points.end());
    const Vector3 head{toWorld.tx, toWorld.ty, toWorld.tz};
    // A head equal to the newest point is left out, as it would add a segment of no length.
    if (emitting && (line.empty() || !(line.back().position == Vector2{head.x, head.y})))
        line.push_back({{head.x, head.y}, now});
    if (line.size() < 2) return;
    const std::size_t n = line.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Along the line, the perpendicular of the neighbouring segment(s).
        const Vector2 a = line[i > 0 ? i - 1 : i].position;
        // An end point stands in for its own missing neighbour: with three points, i = 0 uses
        // points 0 and 1, while i = 1 uses points 0 and 2.
        const Vector2 b = line[i + 1 < n ? i + 1 : i].position;
        Vector2 dir = b - a;
        const float len = dir.Magnitude();
        dir = len > 0.0f ? dir * (1.0f / len) : Vector2{1.0f, 0.0f};
        const Vector2 normal{-dir.y, dir.x};
        const float age = std::clamp(static_cast<float>((now - line[i].born) / time), 0.0f, 1.0f);
        // With time 5, widths 1 to 0 and a point born 2 seconds ago, age is 0.4 and half is 0.3.
        const float half = 0.5f * (startWidth + (endWidth - startWidth) * age);
        const Color c = Color::Lerp(startColor, endColor, age);
        const float u = static_cast<float>(i) / static_cast<float>(n - 1);
        e.WorldVertex(line[i].position + normal * half, c, {u, 1.0f});
        e.WorldVertex(line[i].position - normal * half, c, {u, 0.0f});
        if (i > 0) {
            // Each point emits two vertices, so point i owns 2i and 2i + 1, and k - 2 and k - 1
            // are the previous point's pair.
            const auto k = static_cast<std::uint32_t>(2 * i);
            e.Triangle(k - 2, k - 1, k + 1);
            e.Triangle(k - 2, k + 1, k);
        }
    }
}

}  // namespace engine
