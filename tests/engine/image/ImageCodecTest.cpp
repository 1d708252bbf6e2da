/*
 * Checks that PNG and JPEG bytes decode to RGBA textures, that an encoded PNG comes back
 * unchanged, and that bad or oversized input gives an error message and an empty texture. Textures
 * count rows from the bottom, so y = 0 is the lowest row of the picture and the pixel checks name
 * the top row by the highest y.
 */
#include "engine/image/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "ImageFixtures.h"

namespace {

using engine::Color32;
using engine::ImageCodec;
using engine::ImageFormat;
using engine::Texture;
using Bytes = std::vector<std::uint8_t>;

Bytes Text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

TEST(ImageCodec, PngRoundTripKeepsEveryPixel) {
    // Odd sizes, a transparent pixel that still has colour, and distinct rows to catch flips.
    Texture t(7, 5);
    // The largest values are 6 * 36 = 216, 4 * 60 = 240, 255 and (6 + 4 * 7) * 7 = 238, so nothing
    // wraps when narrowed to a byte.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            t.SetPixel(x, y,
                       {static_cast<std::uint8_t>(x * 36), static_cast<std::uint8_t>(y * 60),
                        static_cast<std::uint8_t>(255 - x * y), static_cast<std::uint8_t>((x + y * 7) * 7)});
    // Fails if the codec drops or premultiplies the colour under zero alpha.
    t.SetPixel(3, 2, {250, 10, 10, 0});

    Bytes png = ImageCodec::EncodePng(t);
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(ImageCodec::DetectFormat(png), ImageFormat::Png);
    auto decoded = ImageCodec::Decode(png);
    ASSERT_TRUE(decoded.Ok()) << decoded.error;
    EXPECT_EQ(decoded.texture.Width(), 7);
    EXPECT_EQ(decoded.texture.Height(), 5);
    EXPECT_EQ(decoded.texture.GetPixels(), t.GetPixels());

    EXPECT_TRUE(ImageCodec::EncodePng(Texture()).empty());
}

TEST(ImageCodec, DecodesForeignPngsToRgbaWithTheTopRowOnTop) {
    auto gray = ImageCodec::Decode(image_fixtures::kGray2x2);
    ASSERT_TRUE(gray.Ok()) << gray.error;
    EXPECT_EQ(gray.texture.GetPixel(0, 1), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(gray.texture.GetPixel(1, 1), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(gray.texture.GetPixel(0, 0), (Color32{128, 128, 128, 255}));
    EXPECT_EQ(gray.texture.GetPixel(1, 0), (Color32{64, 64, 64, 255}));

    // This source has 16-bit channels, which come out as 8-bit ones.
    auto deep = ImageCodec::Decode(image_fixtures::kRgba16);
    ASSERT_TRUE(deep.Ok()) << deep.error;
    EXPECT_EQ(deep.texture.GetPixel(0, 0), (Color32{255, 128, 0, 64}));
}

TEST(ImageCodec, DecodesJpeg) {
    const auto& jpeg = image_fixtures::kRedOverBlueJpeg;
    EXPECT_EQ(ImageCodec::DetectFormat(jpeg), ImageFormat::Jpeg);
    auto decoded = ImageCodec::Decode(jpeg);
    ASSERT_TRUE(decoded.Ok()) << decoded.error;
    ASSERT_EQ(decoded.texture.Width(), 16);
    ASSERT_EQ(decoded.texture.Height(), 16);
    // JPEG is lossy, so a channel may be off by up to 12. Alpha must be exactly 255, because the
    // format stores none.
    auto near = [](Color32 c, Color32 want) {
        return std::abs(c.r - want.r) <= 12 && std::abs(c.g - want.g) <= 12 && std::abs(c.b - want.b) <= 12 &&
               c.a == 255;
    };
    // Away from the edge between the halves, where the lossy codec blurs.
    for (int x = 0; x < 16; x += 5) {
        EXPECT_TRUE(near(decoded.texture.GetPixel(x, 14), {220, 20, 20, 255})) << x;  // top: red
        EXPECT_TRUE(near(decoded.texture.GetPixel(x, 1), {20, 20, 220, 255})) << x;   // bottom: blue
    }
}

TEST(ImageCodec, SizeLimitIsCheckedBeforeDecoding) {
    // A side equal to the limit passes and one pixel more fails: 64 is accepted at 64 and refused
    // at 63. The 64 by 2 shape shows that the longer side decides.
    Bytes wide = ImageCodec::EncodePng(Texture(64, 2));
    struct Case {
        const Bytes* bytes;
        int maxSide;
        bool ok;
    };
    for (Case c :
         {Case{&wide, 64, true}, Case{&wide, 63, false}, Case{&image_fixtures::kRedOverBlueJpeg, 16, true},
          Case{&image_fixtures::kRedOverBlueJpeg, 15, false},
          // Only a header: the limit must answer before the missing pixels are noticed.
          Case{&image_fixtures::kClaims5000, ImageCodec::kDefaultMaxSide, false}}) {
        SCOPED_TRACE(c.maxSide);
        auto result = ImageCodec::Decode(*c.bytes, c.maxSide);
        EXPECT_EQ(result.Ok(), c.ok) << result.error;
        if (!c.ok) {
            EXPECT_NE(result.error.find("over the limit"), std::string::npos) << result.error;
            EXPECT_TRUE(result.texture.IsEmpty());
        }
    }
}

TEST(ImageCodec, BytesThatAreNotAnImageFailClearly) {
    Bytes corrupt = image_fixtures::kGray2x2;
    // A PNG opens with an 8-byte signature and a 25-byte IHDR chunk, and the next chunk's length
    // and type take 8 more, which gives 41. The last 12 bytes are the IEND chunk, so the damage
    // stays between the two.
    for (std::size_t i = 41; i < corrupt.size() - 12; ++i)
        corrupt[i] ^= 0x5a;  // inside the pixel data
    const auto& jpeg = image_fixtures::kRedOverBlueJpeg;
    struct Case {
        const char* name;
        Bytes bytes;
        // Matched as a part of the message. Bytes without a known signature are told apart from
        // those that start like an image and then break off: the first 8 bytes of a PNG alone
        // already count as a corrupt image.
        const char* error;
    };
    const Case cases[] = {
        {"empty", {}, "not a PNG or JPEG"},
        {"text", Text("<html>404</html>"), "not a PNG or JPEG"},
        {"gif", Text("GIF89a\x01\x00\x01\x00\x00\x00\x00;"), "not a PNG or JPEG"},
        {"bmp", Text("BM\x1e\x00\x00\x00\x00\x00\x00\x00\x1a\x00\x00\x00"), "not a PNG or JPEG"},
        {"signature only", Bytes(image_fixtures::kGray2x2.begin(), image_fixtures::kGray2x2.begin() + 8),
         "corrupt image"},
        {"no pixel data", image_fixtures::kNoPixelData, "corrupt image"},
        {"corrupt pixel data", corrupt, "corrupt image"},
        {"huge header", image_fixtures::kClaimsHuge, ""},
        {"truncated jpeg", Bytes(jpeg.begin(), jpeg.begin() + 100), "corrupt image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = ImageCodec::Decode(c.bytes);
        EXPECT_FALSE(result.Ok());
        EXPECT_FALSE(result.error.empty());
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        // A failed decode hands back no partial picture, even when the header was readable.
        EXPECT_TRUE(result.texture.IsEmpty());
    }
}

}  // namespace
