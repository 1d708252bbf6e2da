/*
 * Gives each render texture an id under which the backend keeps its pixels, and goes through the
 * current backend to read or release them.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <atomic>

#include "engine/render/Graphics.h"
#include "engine/render/RenderBackend.h"

namespace engine {

namespace {
// Atomic, so textures constructed on different threads still get different ids.
std::atomic<std::uint64_t> gNextId{1};
}

RenderTexture::RenderTexture(int width, int height)
    : _width(std::clamp(width, 1, Texture::kMaxSide)),
      _height(std::clamp(height, 1, Texture::kMaxSide)),
      _id(gNextId.fetch_add(1)) {}

RenderTexture::~RenderTexture() {
    // Without a backend there is nothing to release.
    if (RenderBackend* b = Graphics::Backend()) b->ReleaseRenderTexture(_id);
}

Texture RenderTexture::ReadPixels() const {
    Texture out(_width, _height);
    if (RenderBackend* b = Graphics::Backend()) b->ReadPixels(this, out);
    return out;
}

}  // namespace engine
