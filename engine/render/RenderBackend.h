#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/image/Texture.h"
#include "engine/render/Color.h"

namespace engine {

class DrawList;
class RenderTexture;

// What the platform's renderer does for engine/render. Graphics drives it once per frame; the
// SDL backend implements it.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Size of the screen (the window's drawable area) in pixels.
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;

    // Makes `target` (null: the screen) the target of the following draws, cleared first when a
    // colour is given.
    virtual void SetTarget(const RenderTexture* target, std::optional<Color> clear) = 0;
    virtual void Draw(const DrawList& list) = 0;
    // The pixels of `target` (null: the screen frame drawn last). False when there are none.
    virtual bool ReadPixels(const RenderTexture* target, Texture& out) = 0;
    virtual void ReleaseRenderTexture(std::uint64_t id) = 0;
};

}  // namespace engine
