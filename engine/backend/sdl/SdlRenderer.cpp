/*
 * Draws the engine's draw lists through an SDL_Renderer and keeps the SDL textures this takes. A
 * frame runs as SetTarget, which binds the window, the kept frame or a render texture, then Draw
 * for each list, then Present. Draw gets its textures from a cache keyed by Texture address, which
 * compares revision, size and filter to decide what to redo. Render textures are held by id until
 * released, while cached uploads age by the frame counter that Present advances.
 */
#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// Draw passes the vertex array to SDL through a reinterpret_cast, so a change to DrawVertex that
// moves these fields has to stop the build.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex), "DrawVertex must match SDL_Vertex");
static_assert(offsetof(DrawVertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

// An upload not drawn for this many frames is dropped.
constexpr std::uint64_t kKeepUnusedFrames = 300;

SDL_BlendMode ToSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MOD;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha:
            // Alpha leaves the switch to share the final return, which also catches a value
            // outside the enum.
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool keepLastFrame)
    : _renderer(renderer), _keepLastFrame(keepLastFrame) {}

// Must run while the SDL_Renderer still exists: SDL_DestroyRenderer frees its textures, so the
// handles held here would be dead afterwards.
SdlRenderer::~SdlRenderer() {
    for (auto& [key, upload] : _textures)
        SDL_DestroyTexture(upload.texture);
    for (auto& [id, target] : _targets)
        SDL_DestroyTexture(target);
    if (_frame != nullptr) SDL_DestroyTexture(_frame);
}

int SdlRenderer::ScreenWidth() const {
    // Stays 0 if SDL cannot tell the size.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int SdlRenderer::ScreenHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

SDL_Texture* SdlRenderer::_FrameTexture() {
    // The output size is that of the window, whatever target is set.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    // A texture cannot be resized, so a changed window size means a new one, and the frame kept so
    // far is lost.
    if (_frame != nullptr && (w != _frameWidth || h != _frameHeight)) {
        SDL_DestroyTexture(_frame);
        _frame = nullptr;
    }
    if (_frame == nullptr && w > 0 && h > 0) {
        _frame = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (_frame == nullptr) {
            Log::Error(std::string("Renderer: cannot keep the last frame: ") + SDL_GetError());
            // Turning the option off makes this a one-time failure: the null returned here binds
            // the window itself, and later frames go straight to it.
            _keepLastFrame = false;
        }
        _frameWidth = w;
        _frameHeight = h;
    }
    return _frame;
}

// Creates the SDL texture the first time a render texture is drawn into. The map goes by id, and
// the entry lasts until ReleaseRenderTexture or the destructor. A failure is not stored, so the
// next call tries again.
SDL_Texture* SdlRenderer::_TargetFor(const RenderTexture& target) {
    auto found = _targets.find(target.Id());
    if (found != _targets.end()) return found->second;
    SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                       target.Width(), target.Height());
    if (t == nullptr) {
        Log::Error(std::string("Renderer: cannot make a render texture: ") + SDL_GetError());
        return nullptr;
    }
    _targets.emplace(target.Id(), t);
    return t;
}

// A null target means the screen, which is the frame texture when the last frame is kept. Without
// a clear colour the target's earlier contents stay under the new draws.
void SdlRenderer::SetTarget(const RenderTexture* target, std::optional<Color> clear) {
    _target = target;
    SDL_Texture* t = nullptr;
    if (target != nullptr) {
        t = _TargetFor(*target);
        if (t == nullptr) return;
    } else if (_keepLastFrame) {
        t = _FrameTexture();
    }
    SDL_SetRenderTarget(_renderer, t);
    if (clear) {
        const Color32 c = clear->ToColor32();
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
        SDL_RenderClear(_renderer);
    }
}

SDL_Texture* SdlRenderer::_TextureFor(const Texture& texture) {
    // Adds an empty entry on first use; its null handle leads to the creation below.
    Upload& up = _textures[&texture];
    up.lastUsed = _frameNumber;
    // Comes before the revision test, whose early return would otherwise leave the old filter on a
    // texture with unchanged pixels.
    if (up.texture != nullptr && texture.filterMode != up.filter) {
        up.filter = texture.filterMode;
        SDL_SetTextureScaleMode(up.texture,
                                up.filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    if (up.texture != nullptr && up.revision == texture.Revision()) return up.texture;
    // A new size needs a new SDL texture; with the same size the old one is kept and only its
    // pixels are replaced.
    if (up.texture != nullptr && (up.width != texture.Width() || up.height != texture.Height())) {
        SDL_DestroyTexture(up.texture);
        up.texture = nullptr;
    }
    if (up.texture == nullptr) {
        up.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       texture.Width(), texture.Height());
        if (up.texture == nullptr) {
            Log::Error(std::string("Renderer: cannot upload a texture: ") + SDL_GetError());
            // Removes the entry made above, so no null handle stays in the cache. The reference
            // `up` dangles from here on and must not be used.
            _textures.erase(&texture);
            return nullptr;
        }
        up.filter = texture.filterMode;
        SDL_SetTextureScaleMode(up.texture,
                                up.filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        up.width = texture.Width();
        up.height = texture.Height();
    }
    // Rows go up bottom row first; texture coordinates count v from the bottom row, so they
    // address SDL's rows unchanged.
    SDL_UpdateTexture(up.texture, nullptr, texture.Bytes().data(), texture.Width() * 4);
    up.revision = texture.Revision();
    return up.texture;
}

void SdlRenderer::Draw(const DrawList& list) {
    const auto& vertices = list.Vertices();
    const auto& indices = list.Indices();
    if (vertices.empty()) return;
    const auto* sdlVertices = reinterpret_cast<const SDL_Vertex*>(vertices.data());
    for (const DrawBatch& batch : list.Batches()) {
        SDL_Texture* texture = nullptr;
        if (batch.texture != nullptr) {
            texture = _TextureFor(*batch.texture);
            // A texture that could not be uploaded costs its own batch, not the rest of the list.
            if (texture == nullptr) continue;
            // SDL_RenderGeometry takes the blend mode from the texture if there is one and from
            // the renderer's draw state if not, hence the two branches.
            SDL_SetTextureBlendMode(texture, ToSdl(batch.blendMode));
        } else {
            SDL_SetRenderDrawBlendMode(_renderer, ToSdl(batch.blendMode));
        }
        // Indices count from the start of the whole vertex array, so each batch passes all
        // vertices and only its own slice of indices: firstIndex 6 with indexCount 3 draws one
        // triangle from entries 6, 7 and 8.
        SDL_RenderGeometry(_renderer, texture, sdlVertices, static_cast<int>(vertices.size()),
                           indices.data() + batch.firstIndex, static_cast<int>(batch.indexCount));
    }
}

bool SdlRenderer::ReadPixels(const RenderTexture* target, Texture& out) {
    SDL_Texture* source = nullptr;
    if (target != nullptr) {
        auto found = _targets.find(target->Id());
        // A render texture that was never bound has no SDL texture and so nothing to read.
        if (found == _targets.end()) return false;
        source = found->second;
    } else if (_keepLastFrame) {
        source = _frame;
        if (source == nullptr) return false;
    }
    // SDL reads from the bound target, so the source is bound for the read and the caller's target
    // put back, also when the read fails.
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, source);
    int w = 0, h = 0;
    if (source != nullptr)
        SDL_QueryTexture(source, nullptr, nullptr, &w, &h);
    else
        SDL_GetRendererOutputSize(_renderer, &w, &h);
    std::vector<Color32> rows(static_cast<std::size_t>(w) * h);
    const bool ok = w > 0 && h > 0 &&
                    SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rows.data(), w * 4) == 0;
    SDL_SetRenderTarget(_renderer, previous);
    // `out` is assigned only after this test, so a failed read leaves it as it was.
    if (!ok) {
        Log::Error(std::string("Renderer: cannot read pixels back: ") + SDL_GetError());
        return false;
    }
    // SDL reads the top row first; a Texture keeps the bottom row first.
    out = Texture(w, h);
    // With h = 3, SDL's row 0 goes to row 2 and its row 2 to row 0.
    for (int y = 0; y < h; ++y)
        out.SetPixels(0, h - 1 - y, w, 1,
                      std::span<const Color32>(rows.data() + static_cast<std::size_t>(y) * w, w));
    return true;
}

void SdlRenderer::ReleaseRenderTexture(std::uint64_t id) {
    auto found = _targets.find(id);
    // An id that was never drawn into has no entry, which is fine.
    if (found == _targets.end()) return;
    SDL_DestroyTexture(found->second);
    _targets.erase(found);
}

void SdlRenderer::_DropUnused() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // Present calls this on every 60th frame, so an upload can outlive the limit a little: one
        // last used in frame 10 is 290 frames old at frame 300 and stays, then goes at frame 360.
        if (_frameNumber - it->second.lastUsed > kKeepUnusedFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::WaitForGpu() {
    // SDL batches its draws; without the flush the wait would miss those not yet handed to the
    // driver.
    SDL_RenderFlush(_renderer);
    // Only the OpenGL renderers have a driver queue to wait for; glFinish is in both APIs.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0) return;
    using Finish = void (*)();
    if (auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"))) finish();
}

void SdlRenderer::Present() {
    if (_keepLastFrame && _frame != nullptr) {
        // The window stays bound after this, so the next frame has to call SetTarget(nullptr) to
        // draw into the kept texture again.
        SDL_SetRenderTarget(_renderer, nullptr);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        // Copied without blending, so alpha left in the frame does not mix it with the window's
        // old contents.
        SDL_SetTextureBlendMode(_frame, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(_renderer, _frame, nullptr, nullptr);
    }
    SDL_RenderPresent(_renderer);
    ++_frameNumber;
    if (_frameNumber % 60 == 0) _DropUnused();
}

}  // namespace engine
