/*
 * Checks which texture sizes are accepted, what happens to reads and writes outside the picture,
 * and how pixels are ordered in memory. Most tests start from a texture whose colours depend on
 * position, so a misplaced pixel shows as a mismatch. Tests of refused writes compare all pixels
 * with a copy taken beforehand, which catches a write that reports failure yet changes something.
 */
#include "engine/image/Texture.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using engine::Color32;
using engine::Texture;

// A colour that tells every pixel of a small texture apart.
Color32 Mark(int x, int y) {
    // x and y go into different channels, so swapped coordinates give another colour: (2, 1)
    // becomes {2, 1, 200, 13}. Sizes must stay small, or the casts to one byte would wrap.
    return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 200,
            static_cast<std::uint8_t>(10 + x + y)};
}

Texture Marked(int w, int h) {
    Texture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.SetPixel(x, y, Mark(x, y));
    return t;
}

TEST(Texture, SizesAndStartingPixels) {
    struct Case {
        int w, h;
        bool valid;
    };
    for (Case c :
         {Case{3, 2, true}, Case{Texture::kMaxSide, 1, true}, Case{0, 5, true}, Case{-1, 4, false},
          Case{4, -1, false}, Case{Texture::kMaxSide + 1, 1, false}, Case{INT_MAX, INT_MAX, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Texture t(c.w, c.h);
        // A refused size gives a 0x0 texture rather than a clamped one. A zero side is accepted,
        // so 0x5 keeps its height of 5 while holding no bytes.
        EXPECT_EQ(t.Width(), c.valid ? c.w : 0);
        EXPECT_EQ(t.Height(), c.valid ? c.h : 0);
        EXPECT_EQ(t.Bytes().size(), static_cast<std::size_t>(t.Width()) * t.Height() * 4);
        for (std::uint8_t b : t.Bytes())
            ASSERT_EQ(b, 0);  // transparent black
    }
}

TEST(Texture, PixelsOutsideAreIgnored) {
    Texture t = Marked(4, 3);
    const auto before = t.GetPixels();
    struct Case {
        int x, y;
    };
    for (Case c :
         {Case{-1, 0}, Case{0, -1}, Case{4, 0}, Case{0, 3}, Case{INT_MIN, 0}, Case{INT_MAX, INT_MAX}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(t.GetPixel(c.x, c.y), Color32{});
        EXPECT_FALSE(t.SetPixel(c.x, c.y, {1, 2, 3, 4}));
    }
    EXPECT_EQ(t.GetPixels(), before);
    EXPECT_EQ(Texture().GetPixel(0, 0), Color32{});
}

TEST(Texture, RowsAreStoredBottomFirst) {
    Texture t(2, 2);
    t.SetPixel(0, 0, {1, 2, 3, 4});
    t.SetPixel(1, 1, {5, 6, 7, 8});
    auto bytes = t.Bytes();
    // Pixel (0, 0) fills bytes 0 to 3 and (1, 1) bytes 12 to 15: row y = 0 comes first and x runs
    // fastest.
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin(), bytes.end())),
              (std::vector<std::uint8_t>{1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 5, 6, 7, 8}));
}

TEST(Texture, BlocksReadAndWriteRowByRowFromTheBottom) {
    Texture t = Marked(5, 4);
    EXPECT_EQ(t.GetPixels(1, 1, 3, 2),
              (std::vector<Color32>{Mark(1, 1), Mark(2, 1), Mark(3, 1), Mark(1, 2), Mark(2, 2), Mark(3, 2)}));

    std::vector<Color32> block = {{9, 9, 9, 1}, {9, 9, 9, 2}, {9, 9, 9, 3}, {9, 9, 9, 4}};
    ASSERT_TRUE(t.SetPixels(3, 2, 2, 2, block));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            bool inside = x >= 3 && y >= 2;
            // The block is indexed from its own corner: (4, 3) reads block[(3 - 2) * 2 + (4 - 3)],
            // which is block[3].
            Color32 expected = inside ? block[(y - 2) * 2 + (x - 3)] : Mark(x, y);
            EXPECT_EQ(t.GetPixel(x, y), expected) << x << "," << y;
        }
    }

    // The whole picture round-trips through the full-size forms.
    Texture copy(5, 4);
    ASSERT_TRUE(copy.SetPixels(t.GetPixels()));
    EXPECT_EQ(copy.GetPixels(), t.GetPixels());
}

TEST(Texture, BlocksNotWhollyInsideAreRefused) {
    Texture t = Marked(5, 4);
    const auto before = t.GetPixels();
    struct Case {
        int x, y, w, h;
    };
    // The INT_MAX cases would overflow a plain x + w or y + h comparison.
    for (Case c : {Case{-1, 0, 2, 2}, Case{4, 0, 2, 1}, Case{0, 3, 1, 2}, Case{0, 0, -1, 1}, Case{0, 0, 6, 1},
                   Case{INT_MAX, 0, 2, 1}, Case{0, 1, 1, INT_MAX}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.w) + "x" +
                     std::to_string(c.h));
        EXPECT_TRUE(t.GetPixels(c.x, c.y, c.w, c.h).empty());
        // Four pixels match the 2x2 case exactly, so there the position alone must cause the
        // refusal.
        std::vector<Color32> fill(4, Color32{1, 1, 1, 1});
        EXPECT_FALSE(t.SetPixels(c.x, c.y, c.w, c.h, fill));
    }
    // A block whose pixel count does not match its size.
    EXPECT_FALSE(t.SetPixels(0, 0, 2, 2, std::vector<Color32>(3)));
    EXPECT_FALSE(t.SetPixels(0, 0, 2, 2, std::vector<Color32>(5)));
    EXPECT_EQ(t.GetPixels(), before);
}

}  // namespace
