/*
 * Draws small scenes with SDL's offscreen renderer and compares the pixels read back with values
 * worked out by hand. SetUp opens a 64 x 64 video and gives its renderer to Graphics; Frame then
 * runs one step and reads the screen. Tests that go through a table call ResetEngine before each
 * case so that earlier objects do not show. Graphics only borrows the renderer, so it must let go
 * of it before the video is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "RenderFixtures.h"
#include "engine/backend/sdl/SdlVideo.h"
#include "engine/render/RenderTexture.h"
#include "engine/storage/Prefs.h"
#include "support/DriverLeaks.h"

using namespace engine;

namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

// Real pixels from the offscreen renderer: a 64 x 64 screen.
class RenderPixelTest : public RenderTest {
protected:
    static constexpr int kSize = 64;

    void SetUp() override {
        RenderTest::SetUp();
        VideoOptions options;
        options.width = kSize;
        options.height = kSize;
        options.offscreen = true;
        options.keepLastFrame = true;
        _video = SdlVideo::Open(options);
        // GTEST_SKIP returns from SetUp, so the null video is not used below. TearDown still runs,
        // and resetting an empty pointer does nothing.
        if (_video == nullptr) GTEST_SKIP() << "SDL can create no offscreen renderer on this machine";
        Graphics::SetBackend(&_video->Renderer());
    }
    void TearDown() override {
        RenderTest::TearDown();
        // The base tear-down has by now detached the backend, so Graphics holds no pointer to the
        // renderer that dies here.
        _video.reset();
    }

    Texture Frame() {
        Step();
        Texture frame;
        EXPECT_TRUE(Graphics::ReadScreen(frame));
        EXPECT_EQ(frame.Width(), kSize);
        EXPECT_EQ(frame.Height(), kSize);
        return frame;
    }

    // Compares each channel, alpha included, to allow for rounding in blending and interpolation.
    // The channels are promoted to int before the subtraction, so a negative difference does not
    // wrap.
    static bool Near(Color32 a, Color32 b, int tolerance = 3) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
    }

    // Declared before _video, so it is constructed first and destroyed last and spans the video's
    // whole life.
    DriverLeakPass _driverLeaks;
    std::unique_ptr<SdlVideo> _video;
};

// Camera of size 1 at the origin: 32 pixels a unit, the world's (0, 0) at pixel (32, 32).
struct Placement {
    const char* name;
    Vector2 pivot;
    // The test's sprite is 10 pixels wide: at 10 pixels a unit it covers 1 unit or 32 screen
    // pixels, at 20 it covers 16.
    float ppu;
    Vector3 position;
    Vector2 camera;
    // The sprite covers screen pixels [x0, x1) x [y0, y1) (lower-left origin).
    int x0, y0, x1, y1;
};

// In the "moved sprite" row the pivot is the lower-right corner, placed at (0.5, -0.5). That is
// screen pixel (32 + 16, 32 - 16) = (48, 16), so the sprite spans 16 to 48 both ways. In "moved
// camera" the view shifts by 16 pixels, which brings the lower-left corner from 32 to 16.
const Placement kPlacements[] = {
    {"lower-left pivot", {0.0f, 0.0f}, 10.0f, {0, 0, 0}, {0, 0}, 32, 32, 64, 64},
    {"centre pivot", {0.5f, 0.5f}, 10.0f, {0, 0, 0}, {0, 0}, 16, 16, 48, 48},
    {"twice the pixels per unit", {0.5f, 0.5f}, 20.0f, {0, 0, 0}, {0, 0}, 24, 24, 40, 40},
    {"moved sprite", {1.0f, 0.0f}, 10.0f, {0.5f, -0.5f, 0}, {0, 0}, 16, 16, 48, 48},
    {"moved camera", {0.0f, 0.0f}, 10.0f, {0, 0, 0}, {0.5f, 0.5f}, 16, 16, 48, 48},
};

}  // namespace

TEST_F(RenderPixelTest, WindowSizeIsKeptInThePreferencesAndReopensAtIt) {
    // Cleared here so that the size found later comes from this test, and again at the end so that
    // it does not set the size of a later window.
    Prefs::DeleteAll();
    _video->SetWindowSize(96, 80);
    Step();  // the frame's input stage pumps the resize event
    EXPECT_EQ(Prefs::GetInt("WindowWidth"), 96);
    EXPECT_EQ(Prefs::GetInt("WindowHeight"), 80);
    EXPECT_EQ(Graphics::ScreenWidth(), 96);
    // Detached first, because the next line destroys the renderer Graphics points to.
    Graphics::SetBackend(nullptr);
    _video.reset();
    VideoOptions options;  // no size given: the kept one
    options.offscreen = true;
    _video = SdlVideo::Open(options);
    ASSERT_NE(_video, nullptr);
    // The new video is not handed to Graphics, so the size is read from its own renderer.
    EXPECT_EQ(_video->Renderer().ScreenWidth(), 96);
    EXPECT_EQ(_video->Renderer().ScreenHeight(), 80);
    Prefs::DeleteAll();
}

TEST_F(RenderPixelTest, SpriteLandsWherePivotPixelsPerUnitAndCameraSay) {
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.name);
        // Clears the previous row's camera and sprite. The backend is not set again in the loop,
        // so it has to survive this call.
        ResetEngine();
        MakeCamera(1.0f, p.camera.x, p.camera.y);
        MakeSprite(Solid(10, 10, kRed), p.ppu, p.pivot, p.position);
        const Texture frame = Frame();
        // Probe just inside and just outside each edge.
        EXPECT_EQ(frame.GetPixel(p.x0 + 1, p.y0 + 1), kRed);
        // x1 and y1 are exclusive, so the last covered pixel is x1 - 1 and this probe is one
        // further in.
        EXPECT_EQ(frame.GetPixel(p.x1 - 2, p.y1 - 2), kRed);
        EXPECT_EQ(frame.GetPixel((p.x0 + p.x1) / 2, (p.y0 + p.y1) / 2), kRed);
        // A sprite that reaches the screen edge has no outside pixel to probe. The "lower-left
        // pivot" row ends at 64, for example, so its right and upper probes are skipped.
        if (p.x0 > 1) {
            EXPECT_EQ(frame.GetPixel(p.x0 - 2, (p.y0 + p.y1) / 2), kBlack);
        }
        if (p.x1 < kSize - 1) {
            EXPECT_EQ(frame.GetPixel(p.x1 + 1, (p.y0 + p.y1) / 2), kBlack);
        }
        if (p.y0 > 1) {
            EXPECT_EQ(frame.GetPixel((p.x0 + p.x1) / 2, p.y0 - 2), kBlack);
        }
        if (p.y1 < kSize - 1) {
            EXPECT_EQ(frame.GetPixel((p.x0 + p.x1) / 2, p.y1 + 1), kBlack);
        }
    }
}

TEST_F(RenderPixelTest, NegativeXScaleMirrorsAboutTheOrigin) {
    // Left half red, right half green; pivot on the left edge.
    auto t = std::make_shared<Texture>(10, 10);
    // The picture is 1 unit wide, so each half covers 16 screen pixels: red from 32 to 47 and
    // green from 48 to 63.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            t->SetPixel(x, y, x < 5 ? kRed : kGreen);
    MakeCamera(1.0f);
    SpriteRenderer* r = MakeSprite(t, 10.0f, {0.0f, 0.5f}, {});
    Texture frame = Frame();
    EXPECT_EQ(frame.GetPixel(36, 32), kRed);
    EXPECT_EQ(frame.GetPixel(60, 32), kGreen);
    EXPECT_EQ(frame.GetPixel(20, 32), kBlack);

    // Mirrored about x = 32, red covers 16 to 31 and green 0 to 15.
    r->GetGameObject()->transform.localScale = {-1.0f, 1.0f, 1.0f};
    frame = Frame();
    EXPECT_EQ(frame.GetPixel(28, 32), kRed);  // the red half stays at the pivot, now to its left
    EXPECT_EQ(frame.GetPixel(4, 32), kGreen);
    EXPECT_EQ(frame.GetPixel(40, 32), kBlack);

    // flipX does the same through the renderer, and both together cancel out.
    r->flipX = true;
    frame = Frame();
    EXPECT_EQ(frame.GetPixel(36, 32), kRed);
    EXPECT_EQ(frame.GetPixel(60, 32), kGreen);
}

// Two overlapping full-screen sprites: which one is seen tells which was drawn last.
struct Overlap {
    const char* name;
    const char* layerA;
    int orderA;
    float zA;
    const char* layerB;
    int orderB;
    float zB;
    // Both sprites share a parent, so the one created first is the earlier sibling.
    bool bFirstInHierarchy;
    // a is red and b green, so this decides which colour the centre pixel must have.
    bool aOnTop;
};

// In the first four rows the weaker keys favour the other sprite or are equal. In the first, a has
// the lower order and the farther z and can win only by its layer. The last two rows tie on layer,
// order and z, which leaves the hierarchy to decide.
const Overlap kOverlaps[] = {
    {"layer beats order and z", "Front", -5, 5.0f, "Default", 5, -5.0f, false, true},
    {"order beats z", "Default", 2, 5.0f, "Default", 1, -5.0f, false, true},
    {"nearer z on top", "Default", 0, -1.0f, "Default", 0, 1.0f, false, true},
    {"z beats hierarchy", "Default", 0, 1.0f, "Default", 0, -1.0f, false, false},
    {"later in the hierarchy on top", "Default", 0, 0.0f, "Default", 0, 0.0f, true, true},
    {"earlier in the hierarchy below", "Default", 0, 0.0f, "Default", 0, 0.0f, false, false},
};

TEST_F(RenderPixelTest, SortingLayerBeatsOrderBeatsZBeatsHierarchy) {
    for (const Overlap& c : kOverlaps) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        Graphics::SetSortingLayers({"Default", "Front"});
        MakeCamera(1.0f);
        GameObject* parent = GameObject::Create("Parent");
        SpriteRenderer* b = nullptr;
        if (c.bFirstInHierarchy)
            b = MakeSprite(Solid(4, 4, kGreen), 2.0f, {0.5f, 0.5f}, {0, 0, c.zB}, parent);
        // Four pixels at 2 a unit make 2 units, the whole view, so both sprites cover the probed
        // centre pixel.
        SpriteRenderer* a = MakeSprite(Solid(4, 4, kRed), 2.0f, {0.5f, 0.5f}, {0, 0, c.zA}, parent);
        if (!c.bFirstInHierarchy)
            b = MakeSprite(Solid(4, 4, kGreen), 2.0f, {0.5f, 0.5f}, {0, 0, c.zB}, parent);
        a->SetSortingLayerName(c.layerA);
        a->sortingOrder = c.orderA;
        b->SetSortingLayerName(c.layerB);
        b->sortingOrder = c.orderB;
        EXPECT_EQ(Frame().GetPixel(32, 32), c.aOnTop ? kRed : kGreen);
    }
}

TEST_F(RenderPixelTest, MaterialBlendModesCombineWithWhatIsThere) {
    struct Case {
        const char* name;
        BlendMode mode;
        Color32 expected;  // half-transparent red over grey 102
    };
    // The backdrop is 0.4 * 255 = 102 and the source is red 255 at alpha 0.5. Alpha gives 127.5 +
    // 51 = 178 for red and 51 for the rest; additive gives 102 + 127.5 = 229 and leaves the rest
    // at 102. Multiply keeps red at 102 * 1 and takes the others to 0. Opaque writes the source as
    // it is, with its alpha of 128.
    const Case cases[] = {
        {"alpha", BlendMode::Alpha, {178, 51, 51, 255}},
        {"additive", BlendMode::Additive, {229, 102, 102, 255}},
        {"multiply", BlendMode::Multiply, {102, 0, 0, 255}},
        {"opaque", BlendMode::Opaque, {255, 0, 0, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        MakeCamera(1.0f)->backgroundColor = {0.4f, 0.4f, 0.4f, 1.0f};
        SpriteRenderer* r = MakeSprite(Solid(4, 4, {255, 255, 255, 255}), 2.0f, {0.5f, 0.5f}, {});
        // The texture is white, so the tint alone sets the source colour.
        r->color = {1.0f, 0.0f, 0.0f, 0.5f};
        r->material = std::make_shared<Material>();
        r->material->blendMode = c.mode;
        const Color32 got = Frame().GetPixel(32, 32);
        EXPECT_TRUE(Near(got, c.expected))
            << int(got.r) << " " << int(got.g) << " " << int(got.b) << " " << int(got.a);
    }
}

TEST_F(RenderPixelTest, APictureSplitIntoOpaqueAndTranslucentCellsDrawsAsTheWhole) {
    // Opaque bottom half, a soft top edge, clear above, one lone pixel; magnified, flipped and
    // off the pixel grid over a striped backdrop, sampled bilinearly.
    auto picture = std::make_shared<Texture>(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            // Rows 0 to 20 are opaque, then alpha drops by 30 a row to 45 at row 27, and from row
            // 28 on it is 0.
            const auto a = static_cast<std::uint8_t>(y < 20 ? 255 : y < 28 ? 255 - (y - 20) * 30 : 0);
            picture->SetPixel(x, y,
                              {static_cast<std::uint8_t>(x * 5), 120, static_cast<std::uint8_t>(y * 5), a});
        }
    // Lies well inside the clear area, where a split that dropped small translucent spots would
    // lose it.
    picture->SetPixel(30, 40, {255, 255, 0, 200});
    auto backdrop = std::make_shared<Texture>(4, 4);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            backdrop->SetPixel(x, y, x % 2 == 0 ? kGreen : Color32{0, 0, 255, 255});
    // Keeps the stripes hard-edged; each is 16 screen pixels wide.
    backdrop->filterMode = FilterMode::Point;
    auto draw = [&](bool split) {
        ResetEngine();
        MakeCamera(1.0f);
        MakeSprite(backdrop, 2.0f, {0.5f, 0.5f}, {})->sortingOrder = -10;
        // At 30 pixels a unit the picture covers about 51 screen pixels, and the small offsets
        // move it by a fraction of a pixel, so sampling falls between texels.
        SpriteRenderer* whole = MakeSprite(picture, 30.0f, {0.5f, 0.5f}, {0.013f, -0.021f, 0});
        whole->flipX = true;
        // The opaque cells are drawn first without blending, and a second renderer then blends the
        // translucent cells over them.
        if (split) {
            whole->cells = SpriteCellPart::Opaque;
            whole->material = std::make_shared<Material>();
            whole->material->blendMode = BlendMode::Opaque;
            whole->sortingOrder = -1;
            // Sits on the same object to share its transform. Sprite and flip are repeated, since
            // a difference in either would part the two halves.
            auto* rest = whole->GetGameObject()->AddComponent<SpriteRenderer>();
            rest->sprite = whole->sprite;
            rest->flipX = true;
            rest->cells = SpriteCellPart::Translucent;
        }
        return Frame();
    };
    const Texture expected = draw(false);
    const Texture got = draw(true);
    int differing = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (!Near(got.GetPixel(x, y), expected.GetPixel(x, y), 1)) ++differing;
    EXPECT_EQ(differing, 0);
    // The picture did draw: its opaque part, and the backdrop through its clear part.
    EXPECT_GT(expected.GetPixel(32, 20).g, 100);
    // The picture's green is 120 throughout, while the stripes have 255 or 0, so a value between
    // 100 and 140 can only come from the picture.
    EXPECT_LT(expected.GetPixel(32, 20).g, 140);
    EXPECT_TRUE(Near(expected.GetPixel(1, 62), kGreen, 0) ||
                Near(expected.GetPixel(1, 62), {0, 0, 255, 255}, 0));
}

TEST_F(RenderPixelTest, VertexColoursInterpolateAcrossAMesh) {
    MakeCamera(1.0f);
    GameObject* o = GameObject::Create("Quad");
    auto* r = o->AddComponent<MeshRenderer>();
    Mesh& m = r->GetMesh();
    m.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    // Both left corners are red and both right ones blue, so the colour depends on x alone and the
    // diagonal between the two triangles must not show.
    m.colors = {{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}};
    m.triangles = {0, 1, 2, 0, 2, 3};
    const Texture frame = Frame();
    EXPECT_TRUE(Near(frame.GetPixel(0, 32), {251, 0, 4, 255}, 6));
    EXPECT_TRUE(Near(frame.GetPixel(63, 32), {4, 0, 251, 255}, 6));
    // Halfway and a quarter of the way across, and the same wherever y is.
    EXPECT_TRUE(Near(frame.GetPixel(32, 10), {126, 0, 129, 255}, 6));
    EXPECT_TRUE(Near(frame.GetPixel(32, 50), {126, 0, 129, 255}, 6));
    // The centre of pixel 16 is 16.5 / 64 = 0.258 of the way across: red 255 * 0.742 = 189 and
    // blue 66.
    EXPECT_TRUE(Near(frame.GetPixel(16, 32), {189, 0, 66, 255}, 6));
}

TEST_F(RenderPixelTest, RenderTextureReadBackEqualsWhatWasDrawn) {
    // A four-colour picture under a tinted material, drawn to the screen and into a render texture
    // of the same size by two cameras that see the same.
    auto t = std::make_shared<Texture>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            t->SetPixel(x, y,
                        {static_cast<std::uint8_t>(x < 4 ? 255 : 0),
                         static_cast<std::uint8_t>(y < 4 ? 255 : 0), 90, 255});
    MakeCamera(1.0f);
    SpriteRenderer* s = MakeSprite(t, 5.0f, {0.5f, 0.5f}, {0.2f, -0.1f, 0});
    // Turned so that slanted edges, and not just flat blocks of colour, enter the comparison.
    s->GetGameObject()->transform.localRotationZ = 30.0f;
    s->material = std::make_shared<Material>();
    // Halves green only, so 255 becomes about 128 in the read-back.
    s->material->color = {1.0f, 0.5f, 1.0f, 1.0f};
    auto target = std::make_shared<RenderTexture>(kSize, kSize);
    Camera* offscreen = MakeCamera(1.0f);
    // MakeCamera tags each camera as the main one; the tag is removed so that just the screen
    // camera keeps it.
    offscreen->GetGameObject()->tag = "Untagged";
    offscreen->targetTexture = target;
    offscreen->backgroundColor = Color::Black();
    const Texture screen = Frame();
    const Texture read = target->ReadPixels();
    ASSERT_EQ(read.Width(), kSize);
    // Compared without tolerance: both cameras draw the same scene at the same size, so each pixel
    // must match.
    EXPECT_TRUE(read.GetPixels() == screen.GetPixels());
    // And it is the picture: the lower-left quadrant (rotated to below the centre) tinted half green.
    EXPECT_TRUE(Near(read.GetPixel(34, 11), {255, 128, 90, 255}));
    EXPECT_EQ(read.GetPixel(1, 62), kBlack);

    // Camera::Render draws into it at once, outside the frame.
    s->GetGameObject()->SetActive(false);
    // No Step runs here, so the black pixel shows that Render both cleared the target and drew the
    // scene without the now inactive sprite.
    offscreen->Render();
    EXPECT_EQ(target->ReadPixels().GetPixel(34, 11), kBlack);
}
