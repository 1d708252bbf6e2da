#pragma once

#include <optional>

#include "engine/render/RenderBackend.h"

namespace testsupport {

// A screen of a chosen size for code that asks the backend how big the window is; nothing is
// drawn through it.
class SizedScreen : public engine::RenderBackend {
public:
    int width = 1280, height = 720;
    int ScreenWidth() const override { return width; }
    int ScreenHeight() const override { return height; }
    void SetTarget(const engine::RenderTexture*, std::optional<engine::Color>) override {}
    void Draw(const engine::DrawList&) override {}
    bool ReadPixels(const engine::RenderTexture*, engine::Texture&) override { return false; }
    void ReleaseRenderTexture(std::uint64_t) override {}
};

}  // namespace testsupport
