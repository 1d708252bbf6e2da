#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/image/Color32.h"

namespace engine {

// How a texture is sampled between its pixels when drawn.
enum class FilterMode { Point, Bilinear };

// An RGBA8 picture held in memory. Pixel (0, 0) is the lower-left corner and y grows upwards,
// as texture coordinates do; rows are stored bottom row first. Image files keep the top row
// first, so the codec flips rows on the way in and out.
class Texture {
public:
    // Largest width or height a texture may have.
    static constexpr int kMaxSide = 16384;

    FilterMode filterMode = FilterMode::Bilinear;

    Texture() = default;
    // Every pixel transparent black. A size that is negative or over kMaxSide gives an empty
    // texture (0 x 0).
    Texture(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool IsEmpty() const { return _width == 0 || _height == 0; }

    // Outside the texture: transparent black.
    Color32 GetPixel(int x, int y) const;
    // Outside the texture: nothing changes and false is returned.
    bool SetPixel(int x, int y, Color32 color);

    // The block of w x h pixels whose lower-left corner is (x, y), row by row from its bottom
    // row. Empty when the block does not lie wholly inside the texture.
    std::vector<Color32> GetPixels(int x, int y, int w, int h) const;
    std::vector<Color32> GetPixels() const { return GetPixels(0, 0, _width, _height); }
    // Writes a block laid out as GetPixels returns it. False, and nothing written, when the
    // block does not lie wholly inside the texture or pixels.size() is not w x h.
    bool SetPixels(int x, int y, int w, int h, std::span<const Color32> pixels);
    bool SetPixels(std::span<const Color32> pixels) { return SetPixels(0, 0, _width, _height, pixels); }

    void Fill(Color32 color);

    // Raw RGBA bytes, bottom row first, 4 x width bytes a row.
    std::span<const std::uint8_t> Bytes() const { return _bytes; }

    // Changes whenever the pixels change, unique across all textures, so a renderer can tell
    // when its uploaded copy is stale. A copy keeps the revision of its source (same pixels).
    std::uint64_t Revision() const { return _revision; }

private:
    bool _Contains(int x, int y, int w, int h) const;
    void _Touch();

    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _bytes;
    std::uint64_t _revision = 0;
};

}  // namespace engine
