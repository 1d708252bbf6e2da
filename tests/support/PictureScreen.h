#pragma once

// The off-screen 1280 x 720 frame behind the pictures `make screens` asks for: it sets the
// MUDFRONT_SCREENS folder, and a test draws there and writes what it drew as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlFont.h"
#include "engine/backend/sdl/SdlVideo.h"
#include "engine/image/ImageCodec.h"
#include "engine/render/Graphics.h"
#include "engine/ui/UIRenderer.h"

// Opening one makes it the graphics backend, with the fonts and the UI renderer installed; they
// are taken down again when it goes.
class PictureScreen {
public:
    // The folder the pictures go to; empty when `make screens` did not ask for them.
    static std::string Folder() {
        const char* dir = std::getenv("MUDFRONT_SCREENS");
        return dir != nullptr ? dir : "";
    }

    explicit PictureScreen(bool drawEveryFrame = true) {
        engine::VideoOptions options;
        options.offscreen = true;
        options.keepLastFrame = true;
        options.width = 1280;
        options.height = 720;
        _video = engine::SdlVideo::Open(options);
        if (_video == nullptr) return;
        engine::Graphics::SetBackend(&_video->Renderer(), drawEveryFrame);
        engine::SdlFont::Install();
        engine::UIRenderer::Install();
    }
    ~PictureScreen() {
        if (_video == nullptr) return;
        engine::Graphics::SetOverlay(nullptr);
        engine::SdlFont::Shutdown();
        engine::Graphics::SetBackend(nullptr);
    }
    PictureScreen(const PictureScreen&) = delete;
    PictureScreen& operator=(const PictureScreen&) = delete;

    bool IsOpen() const { return _video != nullptr; }

    // Writes the last frame drawn as `name` in the folder.
    static void Write(const std::string& name) {
        engine::Texture frame;
        ASSERT_TRUE(engine::Graphics::ReadScreen(frame)) << name;
        const std::string file = Folder() + "/" + name;
        const auto png = engine::ImageCodec::EncodePng(frame);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        EXPECT_GT(std::filesystem::file_size(file), 0u) << name;
    }

private:
    std::unique_ptr<engine::SdlVideo> _video;
};
