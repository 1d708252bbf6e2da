#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// engine/render's backend on an SDL_Renderer: every batch of a draw list is one
// SDL_RenderGeometry call. Textures are uploaded on first use and again when their pixels
// change; uploads not drawn for a while are dropped. With `keepLastFrame` the screen's frame is
// drawn into a texture that is then shown, so the last frame can be read back after it was
// presented (screenshots).
class SdlRenderer : public RenderBackend {
public:
    SdlRenderer(SDL_Renderer* renderer, bool keepLastFrame);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    int ScreenWidth() const override;
    int ScreenHeight() const override;
    void SetTarget(const RenderTexture* target, std::optional<Color> clear) override;
    void Draw(const DrawList& list) override;
    bool ReadPixels(const RenderTexture* target, Texture& out) override;
    void ReleaseRenderTexture(std::uint64_t id) override;

    // Shows the frame drawn and starts the next.
    void Present();
    // Waits until the graphics driver has finished every draw sent (benchmarks).
    void WaitForGpu();
    // Uploaded textures held now.
    std::size_t CachedTextureCount() const { return _textures.size(); }

private:
    struct Upload {
        SDL_Texture* texture = nullptr;
        std::uint64_t revision = 0;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
        FilterMode filter = FilterMode::Bilinear;
    };
    SDL_Texture* _TextureFor(const Texture& texture);
    SDL_Texture* _TargetFor(const RenderTexture& target);
    SDL_Texture* _FrameTexture();
    void _DropUnused();

    SDL_Renderer* _renderer;
    bool _keepLastFrame;
    SDL_Texture* _frame = nullptr;
    int _frameWidth = 0;
    int _frameHeight = 0;
    std::unordered_map<const Texture*, Upload> _textures;
    std::unordered_map<std::uint64_t, SDL_Texture*> _targets;
    const RenderTexture* _target = nullptr;
    std::uint64_t _frameNumber = 0;
};

}  // namespace engine
