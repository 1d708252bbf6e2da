#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/image/Texture.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

namespace engine {

class RectTransform;

// Triangles of the UI in canvas units, gathered per frame. A clip rectangle (from a scroll view's
// viewport) cuts quads exactly, uvs included; other triangles are dropped when wholly outside.
class UIMeshBuilder {
public:
    struct Vertex {
        Vector2 position;
        Color color;
        Vector2 uv;
    };
    struct Run {
        const Texture* texture = nullptr;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    void Clear();
    void SetTexture(const Texture* texture);
    void SetClip(std::optional<Rect> clip) { _clip = clip; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    // Axis-aligned quad: `uv` is the texture region of `rect` (u, v, width, height).
    void Quad(Rect rect, Rect uv, Color color);
    // Quad turned by `degrees` about `pivot` (not clipped).
    void RotatedQuad(Rect rect, Rect uv, Color color, Vector2 pivot, float degrees);
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);

    const std::vector<Vertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    const std::vector<Run>& Runs() const { return _runs; }

private:
    void _Open();
    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<Run> _runs;
    const Texture* _texture = nullptr;
    std::optional<Rect> _clip;
    float _alpha = 1.0f;
};

// Something drawn by the UI: it fills its rectangle with geometry and, when `raycastTarget` is
// set, takes the pointer over that rectangle.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* Rect() const;
    virtual void Populate(UIMeshBuilder& mesh) const = 0;
    // Whether a canvas point is on it (its rectangle by default).
    virtual bool Raycast(Vector2 canvasPoint) const;
};

// A plain colour block (no sprite) or a sprite: stretched, nine-sliced, or filled along an axis or
// around its centre by `fillAmount`.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 from the left, 1 from the right; vertical: 0 from the bottom, 1 from the top;
    // radial: 0 bottom, 1 right, 2 top, 3 left (where the sweep starts).
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
    };

    std::optional<Sprite> sprite;
    Type type = Type::Simple;
    // Nine-slice borders in sprite pixels (drawn at one canvas unit a pixel); all zero takes the
    // sprite's own.
    Border border;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    // Radial fill runs clockwise when set.
    bool fillClockwise = true;
    bool preserveAspect = false;

    void Populate(UIMeshBuilder& mesh) const override;
    // The rectangle the picture takes inside its own (letterboxed when preserving the aspect).
    engine::Rect DrawRect() const;

private:
    void _Sliced(UIMeshBuilder& mesh, engine::Rect r, engine::Rect uv, Color c) const;
    void _Filled(UIMeshBuilder& mesh, engine::Rect r, engine::Rect uv, Color c) const;
};

// A whole texture drawn through a uv rectangle (fractions of the texture), e.g. one tile of a sheet.
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    engine::Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Populate(UIMeshBuilder& mesh) const override;
};

// The texture region of a sprite as uv fractions (the whole texture without a sprite).
Rect SpriteUv(const std::optional<Sprite>& sprite);
const Texture* SpriteTexture(const std::optional<Sprite>& sprite);

}  // namespace engine
