#include <gtest/gtest.h>

#include <memory>

#include "RenderFixtures.h"
#include "engine/render/SpriteCells.h"

using namespace engine;

namespace {

// 64 x 64: the lower half opaque, the upper half clear but for one half-transparent pixel.
std::shared_ptr<Texture> HalfOpaque() {
    auto t = std::make_shared<Texture>(64, 64);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            t->SetPixel(x, y, {90, 70, 50, 255});
    t->SetPixel(40, 50, {200, 200, 200, 128});
    return t;
}

}  // namespace

TEST(SpriteCellsTest, CellsAreClassedWithTheirRingAndMergedIntoRectangles) {
    const auto texture = HalfOpaque();
    struct Case {
        const char* name;
        Rect region;
        std::vector<Rect> opaque, translucent;
    };
    // The cell rows either side of the opaque edge see across it through their ring, so they are
    // translucent; the lone pixel keeps only its own cell.
    const Case cases[] = {
        {"whole texture", {0, 0, 64, 64}, {{0, 0, 64, 16}}, {{0, 16, 64, 32}, {32, 48, 16, 16}}},
        {"region of it", {16, 0, 32, 32}, {{0, 0, 32, 16}}, {{0, 16, 32, 16}}},
        {"region in the clear part", {0, 48, 16, 16}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpriteCells cells = SpriteCells::Build(*texture, c.region);
        EXPECT_EQ(cells.opaque, c.opaque);
        EXPECT_EQ(cells.translucent, c.translucent);
    }
}

TEST(SpriteCellsTest, ALayoutIsSharedUntilThePixelsChange) {
    const auto texture = HalfOpaque();
    const Sprite sprite = Sprite::FromTexture(texture, 64.0f);
    const auto first = SpriteCells::For(sprite);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SpriteCells::For(sprite), first);
    texture->SetPixel(0, 63, {255, 255, 255, 255});
    const auto changed = SpriteCells::For(sprite);
    ASSERT_NE(changed, first);
    EXPECT_EQ(changed->translucent.size(), first->translucent.size() + 1);
}
