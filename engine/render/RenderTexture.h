#pragma once

#include <cstdint>

#include "engine/image/Texture.h"

namespace engine {

// A target a camera can render into (Camera::targetTexture) and that can be read back into a
// Texture. Its pixels live in the graphics backend; without one it reads back as transparent.
class RenderTexture {
public:
    // A side below 1 or above Texture::kMaxSide is clamped.
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Unique for the life of the process; the backend keys its copy by it.
    std::uint64_t Id() const { return _id; }

    // The whole image as drawn so far (the last render of a camera into it).
    Texture ReadPixels() const;

private:
    int _width;
    int _height;
    std::uint64_t _id;
};

}  // namespace engine
