#pragma once

#include <memory>
#include <string>

#include "engine/image/Texture.h"
#include "engine/render/Color.h"

namespace engine {

// How a draw is combined with what is already on the target (straight-alpha colours).
enum class BlendMode {
    Alpha,     // src * a + dst * (1 - a)
    Additive,  // src * a + dst
    Multiply,  // src * dst
    Opaque,    // src replaces dst
};

// What a renderer draws with: a texture (none: plain vertex colours), a colour multiplied into
// every vertex, and a blend mode. Shared between renderers through a shared_ptr.
struct Material {
    std::string name;
    std::shared_ptr<Texture> mainTexture;
    Color color = Color::White();
    BlendMode blendMode = BlendMode::Alpha;
};

}  // namespace engine
