#pragma once

#include <memory>
#include <string>

#include "engine/core/Vector.h"
#include "engine/image/Texture.h"

namespace engine {

// A rectangle in x/y: lower-left corner and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool operator==(const Rect&) const = default;
};

// A region of a texture drawn as one quad: `rect` in texture pixels (lower-left origin), `pivot`
// the point of the region (0..1 of its size) that sits on the renderer's origin, and
// `pixelsPerUnit` texture pixels to one world unit.
// Nine-slice borders in texture pixels: the edges that keep their size when the sprite stretches.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;

    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    SpriteBorder border;

    // The whole texture, pivot at its centre.
    static Sprite FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);
};

}  // namespace engine
