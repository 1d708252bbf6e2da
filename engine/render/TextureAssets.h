#pragma once

#include <memory>
#include <string_view>

#include "engine/image/Texture.h"

namespace engine {

// Textures of shipped image files, decoded once and shared. A file that is missing or cannot be
// decoded is logged once, naming it, and drawn as a magenta placeholder.
class TextureAssets {
public:
    static std::shared_ptr<Texture> Load(std::string_view assetPath);
    // An opaque magenta square, also drawn for any empty texture.
    static const std::shared_ptr<Texture>& Placeholder();
    static bool IsPlaceholder(const Texture* texture);
    // Forgets the loaded textures (the placeholder stays).
    static void Clear();
};

}  // namespace engine
