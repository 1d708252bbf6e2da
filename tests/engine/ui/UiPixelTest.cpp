#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "WidgetBoard.h"
#include "engine/backend/sdl/SdlClipboard.h"
#include "engine/backend/sdl/SdlFont.h"
#include "engine/backend/sdl/SdlVideo.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/storage/Storage.h"
#include "engine/ui/InputField.h"
#include "support/DriverLeaks.h"

namespace {

using namespace engine;

// The repository's assets and the build's generated ones (the fonts).
void UseShippedAssets() {
    Storage::SetFolders(std::filesystem::temp_directory_path(), MUDFRONT_SOURCE_ASSETS_DIR);
    Storage::SetGeneratedAssetsDir(MUDFRONT_GENERATED_DIR);
}

// The widget board drawn by the real offscreen renderer at a given screen size.
class UiPixelTest : public UiTest, public ::testing::WithParamInterface<Vector2> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        UIScreen::Reset();  // follow the renderer's size
        VideoOptions options;
        options.width = static_cast<int>(GetParam().x);
        options.height = static_cast<int>(GetParam().y);
        options.offscreen = true;
        options.keepLastFrame = true;
        _video = SdlVideo::Open(options);
        if (_video == nullptr) GTEST_SKIP() << "SDL can create no offscreen renderer on this machine";
        Graphics::SetBackend(&_video->Renderer());
        UseShippedAssets();
        SdlFont::Install();
        UIRenderer::Install();
        GameObject::Create("Camera")->AddComponent<Camera>()->backgroundColor = Color::Black();
    }
    void TearDown() override {
        Graphics::SetOverlay(nullptr);
        SdlFont::Shutdown();
        Graphics::SetBackend(nullptr);
        UiTest::TearDown();
        _video.reset();
    }
    // Mean colour of a canvas rectangle of the board, read from the frame.
    static Color Mean(const Texture& frame, const Canvas& canvas, Rect r) {
        const Vector2 a = canvas.CanvasToScreen({r.x, r.y}),
                      b = canvas.CanvasToScreen({r.x + r.width, r.y + r.height});
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = static_cast<int>(a.y) + 1; y < static_cast<int>(b.y) - 1; ++y)
            for (int x = static_cast<int>(a.x) + 1; x < static_cast<int>(b.x) - 1; ++x) {
                const Color32 c = frame.GetPixel(x, y);
                sum[0] += c.r;
                sum[1] += c.g;
                sum[2] += c.b;
                ++n;
            }
        if (n == 0) return Color::Clear();
        return {static_cast<float>(sum[0] / n / 255), static_cast<float>(sum[1] / n / 255),
                static_cast<float>(sum[2] / n / 255), 1};
    }
    // Pixels of a rectangle that differ clearly from `base` (ink on it).
    static int Ink(const Texture& frame, const Canvas& canvas, Rect r, Color base) {
        const Vector2 a = canvas.CanvasToScreen({r.x, r.y}),
                      b = canvas.CanvasToScreen({r.x + r.width, r.y + r.height});
        const Color32 k = base.ToColor32();
        int n = 0;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
                const Color32 c = frame.GetPixel(x, y);
                if (std::abs(c.r - k.r) + std::abs(c.g - k.g) + std::abs(c.b - k.b) > 60) ++n;
            }
        return n;
    }
    static void ExpectNear(Color a, Color b, const char* what) {
        EXPECT_NEAR(a.r, b.r, 0.03f) << what;
        EXPECT_NEAR(a.g, b.g, 0.03f) << what;
        EXPECT_NEAR(a.b, b.b, 0.03f) << what;
    }

    DriverLeakPass _driverLeaks;
    std::unique_ptr<SdlVideo> _video;
};

TEST_P(UiPixelTest, WidgetsLandWhereTheirRectanglesSay) {
    WidgetBoard w = WidgetBoard::Build();
    Step(2);
    Texture frame;
    ASSERT_TRUE(Graphics::ReadScreen(frame));
    ASSERT_EQ(frame.Width(), static_cast<int>(GetParam().x));
    const Canvas& c = *w.canvas;

    // Flat areas: the background, the panel away from its text, the bar's filled and empty parts.
    ExpectNear(Mean(frame, c, {610, 300, 30, 30}), WidgetBoard::kMud, "background");
    ExpectNear(Mean(frame, c, {50, 370, 20, 20}), WidgetBoard::kKhaki, "panel corner");
    ExpectNear(Mean(frame, c, {945, 625, 40, 26}), WidgetBoard::kRust, "filled bar");
    ExpectNear(Mean(frame, c, {1180, 625, 50, 26}), WidgetBoard::kInk, "empty bar");
    // The disabled button is dimmed against the normal one.
    const Color normal = Mean(frame, c, {665, 605, 20, 10}), disabled = Mean(frame, c, {665, 445, 20, 10});
    EXPECT_LT(disabled.g, normal.g);

    // Text: the title has ink in its band, and none spills above the panel.
    EXPECT_GT(Ink(frame, c, {40, 610, 560, 70}, WidgetBoard::kKhaki), 300);
    EXPECT_EQ(Ink(frame, c, {40, 682, 560, 30}, WidgetBoard::kMud), 0);

    // The scroll list draws nothing outside its view: the strip right below it is background.
    EXPECT_EQ(Ink(frame, c, {40, 2, 560, 36}, WidgetBoard::kMud), 0);
    ExpectNear(Mean(frame, c, {40, 60, 7, 200}), WidgetBoard::kInk, "list view's left padding");
    // Its fourth row is cut at the view's bottom edge: row colour right above the edge.
    ExpectNear(Mean(frame, c, {100, 41, 100, 6}), WidgetBoard::kKhaki, "clipped row");
}

INSTANTIATE_TEST_SUITE_P(Sizes, UiPixelTest, ::testing::Values(Vector2{1280, 720}, Vector2{960, 540}));

// The input fields read and write the desktop's clipboard once the window's backend is up.
TEST_F(UiTest, InputFieldsUseTheDesktopClipboard) {
    DriverLeakPass driverLeaks;
    VideoOptions options;
    options.offscreen = true;
    options.width = 64;
    options.height = 64;
    auto video = SdlVideo::Open(options);
    if (video == nullptr) GTEST_SKIP() << "SDL can create no offscreen renderer on this machine";
    SdlClipboard::Install();
    ASSERT_TRUE(InputField::getClipboard && InputField::setClipboard);
    InputField::setClipboard("Hold the line");
    EXPECT_EQ(InputField::getClipboard(), "Hold the line");
    SdlClipboard::Shutdown();
    EXPECT_FALSE(InputField::getClipboard);
}

}  // namespace
