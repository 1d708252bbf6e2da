/*
 * Turns PNG and JPEG bytes into a Texture and a Texture back into PNG bytes, with stb doing the
 * compression work. Decode goes from the signature to the size in the header to the full decode,
 * and leaves at the first step that fails with the error set and the texture empty. Both
 * directions turn the rows over, because a file starts at its top row and a Texture at its bottom
 * row.
 */
#include "engine/image/ImageCodec.h"

#include <algorithm>
#include <climits>
#include <cstring>

// The one place the stb codecs are compiled: internal to this file, and restricted to the two
// formats we read.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// The same number as Texture::kMaxSide, the most Decode can be asked for, so stb refuses no side
// length that Decode would let through. Change the two together.
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace engine {

static_assert(sizeof(Color32) == 4, "decoded rows are copied straight into Color32 rows");

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Called by stb with the encoded bytes, possibly in several pieces, so each is added at the end.
// The context is the vector EncodePng handed over.
void _AppendBytes(void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

}  // namespace

ImageFormat ImageCodec::DetectFormat(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= sizeof kPngSignature &&
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0)
        return ImageFormat::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

ImageDecodeResult ImageCodec::Decode(std::span<const std::uint8_t> bytes, int maxSide) {
    ImageDecodeResult result;
    if (DetectFormat(bytes) == ImageFormat::Unknown) {
        result.error = "not a PNG or JPEG image";
        return result;
    }
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        result.error = "image file too large";
        return result;
    }
    const int length = static_cast<int>(bytes.size());
    // Capping at kMaxSide keeps the Texture constructor below from refusing the size and giving an
    // empty texture. A negative limit becomes 0, which refuses every picture.
    maxSide = std::clamp(maxSide, 0, Texture::kMaxSide);

    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        result.error = std::string("corrupt image: ") + stbi_failure_reason();
        return result;
    }
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        result.error = "image of " + std::to_string(width) + "x" + std::to_string(height) +
                       " pixels is over the limit of " + std::to_string(maxSide) + " a side";
        return result;
    }

    int decodedWidth = 0, decodedHeight = 0;
    // The last argument asks for four channels whatever the file holds, which is what makes a row
    // width * 4 bytes; channels still receives the file's own count. The buffer belongs to stb and
    // goes back through stbi_image_free.
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), length, &decodedWidth, &decodedHeight, &channels, 4);
    if (!pixels) {
        result.error = std::string("corrupt image: ") + stbi_failure_reason();
        return result;
    }
    if (decodedWidth != width || decodedHeight != height) {
        // The header read above is what the limit was checked against; never trust another size.
        stbi_image_free(pixels);
        result.error = "corrupt image: inconsistent size";
        return result;
    }

    Texture texture(width, height);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<Color32> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        // File rows run top-down, texture rows bottom-up.
        std::memcpy(row.data(), pixels + static_cast<std::size_t>(y) * rowBytes, rowBytes);
        // With a height of 3, file row 0 lands in texture row 2 and file row 2 in texture row 0.
        texture.SetPixels(0, height - 1 - y, width, 1, row);
    }
    stbi_image_free(pixels);
    result.texture = std::move(texture);
    return result;
}

std::vector<std::uint8_t> ImageCodec::EncodePng(const Texture& texture) {
    std::vector<std::uint8_t> out;
    if (texture.IsEmpty()) return out;
    const int width = texture.Width();
    const int height = texture.Height();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    auto source = texture.Bytes();
    std::vector<std::uint8_t> topDown(source.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(topDown.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes,
                    source.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    }
    // A failed write may already have appended some bytes, so they are dropped and the caller sees
    // an empty result.
    if (!stbi_write_png_to_func(_AppendBytes, &out, width, height, 4, topDown.data(),
                                static_cast<int>(rowBytes)))
        out.clear();
    return out;
}

}  // namespace engine
