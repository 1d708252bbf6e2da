/*
 * Makes a sprite that covers a whole texture; a null texture leaves its rect at zero size.
 */
#include "engine/render/Sprite.h"

#include <utility>

namespace engine {

Sprite Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    Sprite s;
    if (texture != nullptr)
        s.rect = {0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    // Moved only after the size was read, since the move empties the parameter.
    s.texture = std::move(texture);
    s.pixelsPerUnit = pixelsPerUnit;
    return s;
}

}  // namespace engine
