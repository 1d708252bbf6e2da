#pragma once

#include <memory>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

// Which part of a sprite's picture a renderer draws (SpriteRenderer::cells).
enum class SpriteCellPart {
    Whole,        // the whole region as one quad
    Opaque,       // only the cells whose every pixel is opaque
    Translucent,  // only the cells with some pixel neither opaque nor fully transparent
};

// A sprite's region cut into square cells by what its pixels are: wholly opaque, wholly
// transparent, or neither. A software rasteriser pays for every pixel a quad covers and more for a
// blended one; a large picture drawn as its opaque cells with blending off plus its translucent
// cells blended covers the same pixels with the same result, and its transparent cells cost
// nothing. A cell is classed by its pixels and their one-pixel ring inside the texture, so
// bilinear sampling inside an opaque cell never meets a translucent texel and no faint edge of a
// visible pixel falls in a skipped cell.
class SpriteCells {
public:
    static constexpr int kCellSize = 16;

    // Rectangles in the region's pixels (lower-left origin), adjacent cells of a class merged.
    std::vector<Rect> opaque;
    std::vector<Rect> translucent;

    const std::vector<Rect>& Of(SpriteCellPart part) const {
        return part == SpriteCellPart::Opaque ? opaque : translucent;
    }

    static SpriteCells Build(const Texture& texture, const Rect& region);
    // Built once per texture, region and pixel revision, shared by every renderer of that picture.
    static std::shared_ptr<const SpriteCells> For(const Sprite& sprite);
};

}  // namespace engine
