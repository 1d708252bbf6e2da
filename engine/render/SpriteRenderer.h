#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/render/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCells.h"

namespace engine {

// Draws a sprite as one quad: its size is the sprite's rectangle over its pixels per unit, its
// pivot sits on the object's origin, and the object's world placement (a negative scale
// mirrors) applies. Flips mirror about the pivot. The sprite's texture is the one sampled; the
// material (when set) adds its colour and blend mode.
class SpriteRenderer : public Renderer {
public:
    std::optional<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    // Part of the picture drawn: a large picture drawn by two renderers, one its opaque cells
    // with an opaque material, one its translucent cells, shows the same for far fewer blended
    // pixels (see SpriteCells).
    SpriteCellPart cells = SpriteCellPart::Whole;

    const Texture* _DrawTexture() const override;
    void _Emit(DrawEmitter& emitter, const Matrix2D& toWorld) const override;

private:
    // The cells of the picture last drawn, and what they were built for.
    mutable std::shared_ptr<const SpriteCells> _cells;
    mutable const Texture* _cellsOf = nullptr;
    mutable std::uint64_t _cellsRevision = 0;
    mutable Rect _cellsRect;
};

}  // namespace engine
