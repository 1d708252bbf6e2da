#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Matrix2D.h"
#include "engine/core/Vector.h"
#include "engine/image/Color32.h"
#include "engine/image/Texture.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"

namespace engine {

class Camera;
class GameObject;
class Renderer;

// One vertex in target pixels (origin top-left, y down), as the backend submits it.
struct DrawVertex {
    float x = 0.0f;
    float y = 0.0f;
    Color32 color;
    float u = 0.0f;
    float v = 0.0f;
};

// A run of triangles sharing a texture (null: untextured) and a blend mode.
struct DrawBatch {
    const Texture* texture = nullptr;
    BlendMode blendMode = BlendMode::Alpha;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// What renderers hand to the draw list while it is built: vertices in world space, mapped to
// target pixels on the way in, and triangles indexing the renderer's own vertices from 0.
class DrawEmitter {
public:
    // Local point through `m`, then into target pixels; the colour is multiplied by the tint.
    void Vertex(const Matrix2D& m, Vector2 local, Color color, Vector2 uv) {
        const Vector3 w = m.Apply({local.x, local.y, 0.0f});
        WorldVertex({w.x, w.y}, color, uv);
    }
    void WorldVertex(Vector2 world, Color color, Vector2 uv);
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Two triangles over the last four vertices (in order: 0-1-2, 0-2-3 of a ring).
    void QuadOfLastFour();

    std::uint32_t VertexCount() const;
    // False when the local rectangle through `m` lies wholly outside the target, so a renderer
    // with many triangles can skip emitting them (the list culls what is emitted anyway).
    bool MayShow(const Matrix2D& m, Vector2 localMin, Vector2 localMax) const;

private:
    friend class DrawList;
    std::vector<DrawVertex>* _vertices = nullptr;
    std::vector<std::int32_t>* _indices = nullptr;
    std::uint32_t _base = 0;
    Color _tint;
    float _scaleX = 1.0f, _scaleY = 1.0f, _offsetX = 0.0f, _offsetY = 0.0f;
    // Target size in pixels; zero: unknown (everything may show).
    float _width = 0.0f, _height = 0.0f;
};

// The triangles of one camera's view, culled, sorted and batched by texture, with no tie to any
// graphics API: the backend submits each batch as one geometry call. Draw order: sorting layer,
// then order in layer, then z (farther first: larger z is farther from the camera), then
// hierarchy order (depth first, parents before children, siblings in order).
class DrawList {
public:
    // Collects every active renderer the camera sees into a target of width x height pixels.
    void Build(const Camera& camera, int width, int height);
    void Clear();
    // A list with no camera: only what AppendScreen adds (the UI over the world).
    void BeginScreen(int width, int height);
    // Triangles already in target pixels, drawn after everything before them; `indices` index
    // `vertices` from 0.
    void AppendScreen(const Texture* texture, BlendMode blendMode, const std::vector<DrawVertex>& vertices,
                      const std::vector<std::int32_t>& indices);

    const std::vector<DrawVertex>& Vertices() const { return _vertices; }
    const std::vector<std::int32_t>& Indices() const { return _indices; }
    const std::vector<DrawBatch>& Batches() const { return _batches; }
    // Renderers drawn, in draw order (for tests and visibility).
    const std::vector<const Renderer*>& Drawn() const { return _drawn; }
    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    struct Item {
        const Renderer* renderer = nullptr;
        const Texture* texture = nullptr;
        BlendMode blendMode = BlendMode::Alpha;
        int layer = 0;
        int order = 0;
        float z = 0.0f;
        std::uint32_t rank = 0;
        std::uint32_t firstIndex = 0;  // into _scratchIndices, already offset to _vertices
        std::uint32_t indexCount = 0;
    };
    // Layer and order, then depth and hierarchy rank, packed to compare as integers.
    struct SortKey {
        std::uint64_t first = 0;
        std::uint64_t second = 0;
        std::uint32_t index = 0;
    };
    void _RankByHierarchy();

    std::vector<DrawVertex> _vertices;
    std::vector<std::int32_t> _indices;
    std::vector<std::int32_t> _scratchIndices;
    std::vector<DrawBatch> _batches;
    std::vector<Item> _items;
    std::vector<SortKey> _keys;
    std::vector<const Renderer*> _drawn;
    std::vector<const GameObject*> _stack;
    int _width = 0;
    int _height = 0;
};

}  // namespace engine
