/*
 * Holds the backend, the registered cameras and renderers, the sorting layers and the overlays in
 * one shared state, and drives frames from it. RenderFrame builds the same DrawList anew for each
 * camera and submits it before the next one overwrites it, then draws the overlays and updates
 * visibility. Without a backend, rendering returns at once and the screen size falls back to fixed
 * values, so cameras can still convert points.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

constexpr int kHeadlessWidth = 1280;
constexpr int kHeadlessHeight = 720;

struct State {
    RenderBackend* backend = nullptr;
    bool hooked = false;
    bool everyFrame = true;
    bool screenDrawn = false;
    std::vector<Renderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<std::string> layers{"Default"};
    int layerEpoch = 0;
    DrawList list;
    std::function<void(DrawList&, int, int)> overlay;
    std::function<void(DrawList&, int, int)> debugOverlay;
    std::vector<Renderer*> seen;
};

State& S() {
    static State s;
    return s;
}

std::optional<Color> ClearOf(const Camera& camera) {
    if (camera.clearFlags == CameraClearFlags::SolidColor) return camera.backgroundColor;
    return std::nullopt;
}

void Draw(State& s, Camera& camera) {
    const RenderTexture* target = camera.targetTexture.get();
    s.backend->SetTarget(target, ClearOf(camera));
    // Build replaces the list's contents, so Drawn() must be read before another camera is drawn,
    // as RenderFrame does.
    s.list.Build(camera, camera.PixelWidth(), camera.PixelHeight());
    s.backend->Draw(s.list);
}

}  // namespace

void Graphics::SetBackend(RenderBackend* backend, bool everyFrame) {
    State& s = S();
    s.backend = backend;
    s.everyFrame = everyFrame;
    // The new backend has no finished frame yet, so ReadScreen fails until RenderFrame has run.
    s.screenDrawn = false;
    // Hooked once, because a second callback would render each frame twice. The callback reads
    // everyFrame when it runs, so later SetBackend calls still take effect.
    if (!s.hooked) {
        s.hooked = true;
        Runtime::Rendering().Add([] {
            if (S().everyFrame) Graphics::RenderFrame();
        });
    }
}

void Graphics::SetOverlay(std::function<void(DrawList&, int, int)> overlay) {
    S().overlay = std::move(overlay);
}

void Graphics::SetDebugOverlay(std::function<void(DrawList&, int, int)> overlay) {
    S().debugOverlay = std::move(overlay);
}

RenderBackend* Graphics::Backend() {
    return S().backend;
}

int Graphics::ScreenWidth() {
    return S().backend != nullptr ? S().backend->ScreenWidth() : kHeadlessWidth;
}

int Graphics::ScreenHeight() {
    return S().backend != nullptr ? S().backend->ScreenHeight() : kHeadlessHeight;
}

void Graphics::RenderFrame() {
    State& s = S();
    if (s.backend == nullptr) return;
    // Sorts a copy: Camera::Main falls back to the front of the registry, whose order must not
    // change.
    std::vector<Camera*> cameras = s.cameras;
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        const bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
        // Cameras with a render texture go first, so screen cameras can show what was drawn into
        // it this frame. The stable sort keeps registration order for equal depths.
        if (at != bt) return at;
        return a->depth < b->depth;
    });
    // Asks for a black screen up front, so a camera that clears nothing does not depend on the
    // previous frame.
    s.backend->SetTarget(nullptr, Color::Black());
    s.seen.clear();
    for (Camera* camera : cameras) {
        Draw(s, *camera);
        if (camera->targetTexture == nullptr)
            for (const Renderer* r : s.list.Drawn())
                s.seen.push_back(const_cast<Renderer*>(r));
    }
    if (s.overlay || s.debugOverlay) {
        const int w = s.backend->ScreenWidth(), h = s.backend->ScreenHeight();
        // Both overlays fill one list, the debug one last so that it lies on top. Passing no clear
        // colour below keeps the cameras' picture underneath.
        s.list.BeginScreen(w, h);
        if (s.overlay) s.overlay(s.list, w, h);
        if (s.debugOverlay) s.debugOverlay(s.list, w, h);
        s.backend->SetTarget(nullptr, std::nullopt);
        s.backend->Draw(s.list);
    }
    s.screenDrawn = true;
    // Visibility follows the screen cameras; a renderer seen by none turns invisible.
    for (Renderer* r : s.seen)
        r->_SetVisible(true);
    // Sorted for the binary search below; a renderer seen by several cameras appears more than
    // once, which does not affect the lookup.
    std::sort(s.seen.begin(), s.seen.end());
    const std::vector<Renderer*> all = s.renderers;
    for (Renderer* r : all)
        if (r->IsVisible() && !std::binary_search(s.seen.begin(), s.seen.end(), r)) r->_SetVisible(false);
}

// Draws one camera outside the frame; visibility and screenDrawn stay as they are, so this alone
// does not enable ReadScreen.
void Graphics::RenderCamera(Camera& camera) {
    State& s = S();
    if (s.backend == nullptr) return;
    Draw(s, camera);
}

bool Graphics::ReadScreen(Texture& out) {
    State& s = S();
    if (s.backend == nullptr || !s.screenDrawn) return false;
    return s.backend->ReadPixels(nullptr, out);
}

void Graphics::SetSortingLayers(const std::vector<std::string>& names) {
    State& s = S();
    s.layers.clear();
    for (const std::string& n : names)
        if (std::find(s.layers.begin(), s.layers.end(), n) == s.layers.end()) s.layers.push_back(n);
    // Without an explicit place, "Default" goes to the bottom: {"Back", "Front"} gives Default 0,
    // Back 1, Front 2. Repeated names keep their first position.
    if (std::find(s.layers.begin(), s.layers.end(), "Default") == s.layers.end())
        s.layers.insert(s.layers.begin(), "Default");
    // Layer values are positions in this list, so a cached value may be stale once the epoch
    // differs.
    ++s.layerEpoch;
}

int Graphics::SortingLayerValue(std::string_view name) {
    const State& s = S();
    for (std::size_t i = 0; i < s.layers.size(); ++i)
        if (s.layers[i] == name) return static_cast<int>(i);
    return -1;
}

int Graphics::SortingLayerEpoch() {
    return S().layerEpoch;
}

const std::vector<Renderer*>& Graphics::Renderers() {
    return S().renderers;
}

const std::vector<Camera*>& Graphics::Cameras() {
    return S().cameras;
}

void Graphics::_Register(Renderer* renderer) {
    auto& v = S().renderers;
    renderer->_registryIndex = v.size();
    v.push_back(renderer);
}

void Graphics::_Unregister(Renderer* renderer) {
    auto& v = S().renderers;
    const std::size_t i = renderer->_registryIndex;
    // A renderer that is not registered, or was already removed, fails this check and nothing
    // changes.
    if (i >= v.size() || v[i] != renderer) return;
    // Moves the last renderer into the gap, so removal takes constant time but does not keep
    // order: removing A from A, B, C leaves C, B. The moved renderer's index must follow it, or
    // its own removal would fail later.
    v[i] = v.back();
    v[i]->_registryIndex = i;
    v.pop_back();
}

void Graphics::_Register(Camera* camera) {
    S().cameras.push_back(camera);
}

void Graphics::_Unregister(Camera* camera) {
    auto& v = S().cameras;
    // Erases in order, unlike the renderers, because camera order decides Main's fallback and ties
    // in depth.
    v.erase(std::remove(v.begin(), v.end(), camera), v.end());
}

}  // namespace engine
