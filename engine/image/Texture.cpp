/*
 * Stores pixels as one byte vector, four bytes each, and gives the texture a new revision number
 * after each successful write. Reads and writes of pixels and blocks go through _Contains first,
 * so the index arithmetic after it works on coordinates already known to be in range. The revision
 * counter is shared by all textures, which makes a number taken by one never come up in another.
 */
#include "engine/image/Texture.h"

#include <atomic>
#include <cstddef>

namespace engine {

namespace {
// Starts at 1, so 0 is left to textures that never took a number: default-built ones and those
// with a refused size. Relaxed order is enough, as only the uniqueness of the number matters.
std::atomic<std::uint64_t> gNextRevision{1};
}

void Texture::_Touch() {
    _revision = gNextRevision.fetch_add(1, std::memory_order_relaxed);
}

Texture::Texture(int width, int height) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return;
    _width = width;
    _height = height;
    _bytes.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    _Touch();
}

bool Texture::_Contains(int x, int y, int w, int h) const {
    // Widened so that huge arguments cannot wrap around into range.
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 && static_cast<long long>(x) + w <= _width &&
           static_cast<long long>(y) + h <= _height;
}

Color32 Texture::GetPixel(int x, int y) const {
    if (!_Contains(x, y, 1, 1)) return {};
    // Pixel (2, 1) of a texture 10 wide starts at byte (1 * 10 + 2) * 4 = 48.
    const std::uint8_t* p = &_bytes[(static_cast<std::size_t>(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool Texture::SetPixel(int x, int y, Color32 color) {
    if (!_Contains(x, y, 1, 1)) return false;
    std::uint8_t* p = &_bytes[(static_cast<std::size_t>(y) * _width + x) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
    // Taken even when the colour is the one already there; nothing compares old and new.
    _Touch();
    return true;
}

std::vector<Color32> Texture::GetPixels(int x, int y, int w, int h) const {
    std::vector<Color32> pixels;
    if (!_Contains(x, y, w, h)) return pixels;
    pixels.reserve(static_cast<std::size_t>(w) * h);
    for (int row = y; row < y + h; ++row) {
        const std::uint8_t* p = &_bytes[(static_cast<std::size_t>(row) * _width + x) * 4];
        for (int i = 0; i < w; ++i, p += 4)
            pixels.push_back({p[0], p[1], p[2], p[3]});
    }
    return pixels;
}

bool Texture::SetPixels(int x, int y, int w, int h, std::span<const Color32> pixels) {
    if (!_Contains(x, y, w, h) || pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
        return false;
    const Color32* source = pixels.data();
    for (int row = y; row < y + h; ++row) {
        std::uint8_t* p = &_bytes[(static_cast<std::size_t>(row) * _width + x) * 4];
        for (int i = 0; i < w; ++i, p += 4, ++source) {
            p[0] = source->r;
            p[1] = source->g;
            p[2] = source->b;
            p[3] = source->a;
        }
    }
    _Touch();
    return true;
}

void Texture::Fill(Color32 color) {
    for (std::size_t i = 0; i < _bytes.size(); i += 4) {
        _bytes[i] = color.r;
        _bytes[i + 1] = color.g;
        _bytes[i + 2] = color.b;
        _bytes[i + 3] = color.a;
    }
    _Touch();
}

}  // namespace engine
