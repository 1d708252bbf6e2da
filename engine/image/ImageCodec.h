#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/image/Texture.h"

namespace engine {

enum class ImageFormat { Unknown, Png, Jpeg };

struct ImageDecodeResult {
    Texture texture;    // empty on failure
    std::string error;  // why decoding failed; empty on success

    bool Ok() const { return error.empty(); }
};

// PNG and JPEG to textures and textures to PNG. Only those two formats are read, whatever else
// the decoder underneath could handle: downloaded bytes are outside input.
class ImageCodec {
public:
    // Largest width or height Decode accepts unless told otherwise (64 MiB of pixels).
    static constexpr int kDefaultMaxSide = 4096;

    static ImageFormat DetectFormat(std::span<const std::uint8_t> bytes);

    // Any bit depth and colour type becomes RGBA8, rows flipped so the file's top row is the
    // texture's top. The size is read from the header and checked against maxSide before any
    // pixel is decoded, so a small file cannot claim a huge picture.
    static ImageDecodeResult Decode(std::span<const std::uint8_t> bytes, int maxSide = kDefaultMaxSide);

    // 8-bit RGBA PNG; empty for an empty texture or when encoding fails.
    static std::vector<std::uint8_t> EncodePng(const Texture& texture);
};

}  // namespace engine
