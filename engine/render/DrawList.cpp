/*
 * Turns a camera's view, or triangles already in screen pixels, into vertex, index and batch
 * arrays. Build lets renderers emit through a DrawEmitter into the shared vertices and a scratch
 * index array, drops those outside the target, then sorts small keys and copies the index runs in
 * draw order. Vertices stay in emission order; only indices are rearranged. A new batch opens
 * where the texture or blend mode changes. AppendScreen skips culling and sorting and keeps call
 * order.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureAssets.h"

namespace engine {

namespace {

// A z as an unsigned key that sorts larger (farther) z first.
std::uint32_t FartherFirst(float z) {
    if (z == 0.0f) z = 0.0f;  // -0 and +0 are one depth
    std::uint32_t bits;
    std::memcpy(&bits, &z, sizeof bits);
    // Inverting negatives and setting the top bit of the rest makes unsigned order follow float
    // order; the last inversion reverses it. So z = 1 gives 0x407FFFFF and sorts ahead of z = -1,
    // which gives 0xBF800000.
    const std::uint32_t ascending = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
    return ~ascending;
}

}  // namespace

void DrawEmitter::WorldVertex(Vector2 world, Color color, Vector2 uv) {
    DrawVertex v;
    v.x = world.x * _scaleX + _offsetX;
    // World y grows upwards and target y downwards. For a view from y -5 to 5 on 100 pixels, scale
    // is 10 and offset 50, so world 5 lands on 0 and -5 on 100.
    v.y = _offsetY - world.y * _scaleY;
    v.color = (color * _tint).ToColor32();
    v.u = uv.x;
    v.v = uv.y;
    _vertices->push_back(v);
}

void DrawEmitter::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const std::uint32_t n = VertexCount();
    if (a >= n || b >= n || c >= n) return;  // a bad index draws nothing rather than garbage
    // Callers count from their own first vertex; adding _base makes the index valid in the shared
    // array.
    _indices->push_back(static_cast<std::int32_t>(_base + a));
    _indices->push_back(static_cast<std::int32_t>(_base + b));
    _indices->push_back(static_cast<std::int32_t>(_base + c));
}

void DrawEmitter::QuadOfLastFour() {
    const std::uint32_t n = VertexCount();
    // The count covers this renderer's vertices alone, so a quad cannot reach back into those of
    // the renderer before it.
    if (n < 4) return;
    Triangle(n - 4, n - 3, n - 2);
    Triangle(n - 4, n - 2, n - 1);
}

// Maps the four corners, since under rotation a different one may be the extreme, and tests their
// bounding box. That box can touch the target when the rotated rectangle does not, so true means
// "perhaps". An unknown target size also answers true.
bool DrawEmitter::MayShow(const Matrix2D& m, Vector2 localMin, Vector2 localMax) const {
    if (!(_width > 0.0f) || !(_height > 0.0f)) return true;
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const Vector2 corner :
         {localMin, Vector2{localMax.x, localMin.y}, localMax, Vector2{localMin.x, localMax.y}}) {
        const Vector3 w = m.Apply({corner.x, corner.y, 0.0f});
        const float x = w.x * _scaleX + _offsetX, y = _offsetY - w.y * _scaleY;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // Not finite: let the list decide, as it does for any renderer.
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY))
        return true;
    return maxX >= 0.0f && minX <= _width && maxY >= 0.0f && minY <= _height;
}

std::uint32_t DrawEmitter::VertexCount() const {
    return static_cast<std::uint32_t>(_vertices->size()) - _base;
}

// Empties the arrays but leaves their capacity, so rebuilding the same list needs few allocations.
// The target size is left as it was.
void DrawList::Clear() {
    _vertices.clear();
    _indices.clear();
    _scratchIndices.clear();
    _batches.clear();
    _items.clear();
    _keys.clear();
    _drawn.clear();
}

void DrawList::BeginScreen(int width, int height) {
    Clear();
    _width = std::max(width, 0);
    _height = std::max(height, 0);
}

void DrawList::AppendScreen(const Texture* texture, BlendMode blendMode,
                            const std::vector<DrawVertex>& vertices,
                            const std::vector<std::int32_t>& indices) {
    if (indices.empty()) return;
    // Swapped before the batch comparison, so empty textures share the placeholder's batch. Null
    // stays null and means untextured.
    if (texture != nullptr && texture->IsEmpty()) texture = TextureAssets::Placeholder().get();
    // Taken before the insert, so the caller's index 0 refers to the first vertex appended here.
    const auto base = static_cast<std::int32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    if (_batches.empty() || _batches.back().texture != texture || _batches.back().blendMode != blendMode) {
        DrawBatch batch;
        batch.texture = texture;
        batch.blendMode = blendMode;
        batch.firstIndex = static_cast<std::uint32_t>(_indices.size());
        _batches.push_back(batch);
    }
    for (std::int32_t i : indices)
        if (i >= 0 && static_cast<std::size_t>(i) < vertices.size()) {
            _indices.push_back(base + i);
            ++_batches.back().indexCount;
        }
}

void DrawList::Build(const Camera& camera, int width, int height) {
    Clear();
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    const Rect view = camera.ViewRect();
    // The negated comparisons also stop a NaN view, and the divisions below rely on a positive
    // width and height.
    if (_width == 0 || _height == 0 || !(view.width > 0.0f) || !(view.height > 0.0f)) return;

    DrawEmitter e;
    e._vertices = &_vertices;
    // Triangles go to scratch first because their final order is unknown until the items are
    // sorted.
    e._indices = &_scratchIndices;
    e._scaleX = static_cast<float>(_width) / view.width;
    e._scaleY = static_cast<float>(_height) / view.height;
    // Puts the view's left edge on pixel 0: with view.x = -8 and scale 10 the offset is 80, and
    // -80 + 80 = 0.
    e._offsetX = -view.x * e._scaleX;
    e._offsetY = (view.y + view.height) * e._scaleY;
    const float w = static_cast<float>(_width), h = static_cast<float>(_height);
    e._width = w;
    e._height = h;

    for (const Renderer* r : Graphics::Renderers()) {
        const GameObject* object = r->GetGameObject();
        // Keeps the shift within 0 to 31, so layer 33 tests the same bit as layer 1.
        const int layerBit = object->layer & 31;
        if (((camera.cullingMask >> layerBit) & 1u) == 0) continue;
        const std::size_t vertexStart = _vertices.size();
        const std::size_t indexStart = _scratchIndices.size();
        // Must be set before _Emit, as the emitter's indices and vertex count are relative to it.
        e._base = static_cast<std::uint32_t>(vertexStart);
        e._tint = r->material != nullptr ? r->material->color : Color::White();
        const Matrix2D toWorld = r->GetTransform().LocalToWorld();
        r->_Emit(e, toWorld);
        bool keep = _scratchIndices.size() > indexStart;
        if (keep) {
            // The bounds start inside out, and NaN compares false in std::min and std::max.
            // Vertices that are all NaN therefore leave maxX at -INFINITY, and the renderer is
            // culled.
            float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
            for (std::size_t i = vertexStart; i < _vertices.size(); ++i) {
                minX = std::min(minX, _vertices[i].x);
                maxX = std::max(maxX, _vertices[i].x);
                minY = std::min(minY, _vertices[i].y);
                maxY = std::max(maxY, _vertices[i].y);
            }
            // Culled when wholly outside the target (or not finite).
            keep = maxX >= 0.0f && minX <= w && maxY >= 0.0f && minY <= h;
        }
        if (!keep) {
            // Both arrays are cut back together, so the next renderer starts where this one did
            // and no orphaned vertices are submitted. This also covers a renderer that emitted
            // vertices without triangles.
            _vertices.resize(vertexStart);
            _scratchIndices.resize(indexStart);
            continue;
        }
        Item item;
        item.renderer = r;
        item.texture = r->_DrawTexture();
        if (item.texture != nullptr && item.texture->IsEmpty())
            item.texture = TextureAssets::Placeholder().get();
        item.blendMode = r->material != nullptr ? r->material->blendMode : BlendMode::Alpha;
        item.layer = r->SortingLayerValue();
        item.order = r->sortingOrder;
        // An infinite or NaN depth sorts as 0.
        item.z = std::isfinite(toWorld.tz) ? toWorld.tz : 0.0f;
        item.firstIndex = static_cast<std::uint32_t>(indexStart);
        item.indexCount = static_cast<std::uint32_t>(_scratchIndices.size() - indexStart);
        _items.push_back(item);
    }

    // Has to run after the items are collected and before the keys are packed, because the keys
    // contain the rank.
    _RankByHierarchy();
    _keys.resize(_items.size());
    for (std::uint32_t i = 0; i < _items.size(); ++i) {
        const Item& item = _items[i];
        SortKey& k = _keys[i];
        // Flipping the sign bit makes signed values compare correctly as unsigned: -1 becomes
        // 0x7FFFFFFF, just below 0 at 0x80000000. Layer fills the high half, so order matters only
        // within a layer.
        k.first = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(item.layer) ^ 0x80000000u) << 32) |
                  (static_cast<std::uint32_t>(item.order) ^ 0x80000000u);
        k.second = (static_cast<std::uint64_t>(FartherFirst(item.z)) << 32) | item.rank;
        k.index = i;
    }
    // Renderers on one object share a rank, so the collection index settles such ties; std::sort
    // alone would not keep their order.
    std::sort(_keys.begin(), _keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.first != b.first) return a.first < b.first;
        if (a.second != b.second) return a.second < b.second;
        return a.index < b.index;
    });

    _indices.reserve(_scratchIndices.size());
    _drawn.reserve(_items.size());
    for (const SortKey& key : _keys) {
        const Item& item = _items[key.index];
        // Only neighbours are merged: textures A, B, A make three batches, since joining the two A
        // runs would change what covers what.
        if (_batches.empty() || _batches.back().texture != item.texture ||
            _batches.back().blendMode != item.blendMode) {
            DrawBatch batch;
            batch.texture = item.texture;
            batch.blendMode = item.blendMode;
            batch.firstIndex = static_cast<std::uint32_t>(_indices.size());
            _batches.push_back(batch);
        }
        // The scratch indices already point into _vertices, so they are copied unchanged.
        _indices.insert(_indices.end(), _scratchIndices.begin() + item.firstIndex,
                        _scratchIndices.begin() + item.firstIndex + item.indexCount);
        _batches.back().indexCount += item.indexCount;
        _drawn.push_back(item.renderer);
    }
}

// Ranks the objects that hold drawn renderers by a depth-first walk of the scene that only
// enters branches leading to one of them (marked with this build's stamp).
void DrawList::_RankByHierarchy() {
    // A rank matters only between two items; a single one keeps rank 0.
    if (_items.size() < 2) return;
    // A new stamp outdates the marks of earlier walks without clearing them. It is shared by all
    // lists because the marks live on the objects, and it skips 0 when the counter wraps.
    static std::uint32_t stamp = 0;
    if (++stamp == 0) stamp = 1;
    // Climbing stops at an ancestor that is already marked, since the chain above it was marked in
    // the same pass.
    for (const Item& item : _items)
        for (const GameObject* o = item.renderer->GetGameObject(); o != nullptr && o->_drawMark != stamp;
             o = o->Parent())
            o->_drawMark = stamp;
    std::uint32_t next = 0;
    _stack.clear();
    for (const GameObject* root : detail::World::Get().roots) {
        if (root->_drawMark != stamp) continue;
        _stack.push_back(root);
        while (!_stack.empty()) {
            const GameObject* o = _stack.back();
            _stack.pop_back();
            o->_drawRank = next++;
            const auto& children = o->Children();
            // Pushed in reverse so the first child is popped first: for children A and B, the
            // whole branch of A is ranked before B.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                if ((*it)->_drawMark == stamp) _stack.push_back(*it);
        }
    }
    for (Item& item : _items)
        item.rank = item.renderer->GetGameObject()->_drawRank;
}

}  // namespace engine
