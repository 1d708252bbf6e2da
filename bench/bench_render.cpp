#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "engine/backend/sdl/SdlVideo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A battle-like frame at 100 pixels a unit: 800 blended 60 x 60 sprites cut from one 512 x 512
// atlas, 8 to a unit object (like a unit's parts) with a spread of depths, and 100 vertex-coloured
// meshes of 8 triangles each.
Camera* BuildScene() {
    Runtime::Reset();
    GameObject* camObject = GameObject::Create("Camera");
    camObject->tag = "MainCamera";
    auto* camera = camObject->AddComponent<Camera>();
    camera->orthographicSize = 3.6f;
    auto atlas = std::make_shared<Texture>(512, 512);
    atlas->filterMode = FilterMode::Point;  // as the sprite-sheet atlases are
    std::mt19937 random(7);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            atlas->SetPixel(x, y,
                            {static_cast<std::uint8_t>(x / 2), static_cast<std::uint8_t>(y / 2), 120,
                             static_cast<std::uint8_t>((x + y) % 64 < 8 ? 0 : 220)});
    std::uniform_real_distribution<float> px(-6.0f, 6.0f), py(-3.2f, 3.2f), pz(-1.0f, 1.0f);
    for (int u = 0; u < 100; ++u) {
        GameObject* unit = GameObject::Create("Unit");
        unit->transform.localPosition = {px(random), py(random), pz(random)};
        for (int part = 0; part < 8; ++part) {
            GameObject* o = GameObject::Create("Part", unit);
            o->transform.localPosition = {0.1f * static_cast<float>(part % 3),
                                          0.1f * static_cast<float>(part / 3), 0.0f};
            auto* r = o->AddComponent<SpriteRenderer>();
            Sprite s;
            s.texture = atlas;
            s.rect = {static_cast<float>(60 * (part % 8)), static_cast<float>(60 * (u % 8)), 60.0f, 60.0f};
            r->sprite = s;
            r->sortingOrder = part % 2;
        }
    }
    for (int i = 0; i < 100; ++i) {
        GameObject* o = GameObject::Create("Mesh");
        o->transform.localPosition = {px(random), py(random), 0.0f};
        Mesh& m = o->AddComponent<MeshRenderer>()->GetMesh();
        m.vertices.push_back({0.0f, 0.0f, 0.0f});
        m.colors.push_back({1.0f, 1.0f, 1.0f, 0.8f});
        for (int k = 0; k < 8; ++k) {
            const float a = static_cast<float>(k) * 0.785398f;
            m.vertices.push_back({0.3f * std::cos(a), 0.3f * std::sin(a), 0.0f});
            m.colors.push_back(
                {static_cast<float>(k) / 8.0f, 0.5f, 1.0f - static_cast<float>(k) / 8.0f, 0.8f});
            m.triangles.insert(m.triangles.end(), {0, 1 + k, 1 + (k + 1) % 8});
        }
    }
    Runtime::Step(1.0f / 60.0f);  // Start and the first uploads outside the measured frames
    return camera;
}

// Building the draw list of that frame: culling, sorting, batching (no graphics API involved).
void BM_BuildDrawList(benchmark::State& state) {
    Log::SetEcho(false);
    Camera* camera = BuildScene();
    DrawList list;
    for (auto _ : state) {
        list.Build(*camera, kWidth, kHeight);
        benchmark::DoNotOptimize(list.Indices().data());
    }
    state.counters["batches"] = static_cast<double>(list.Batches().size());
    state.counters["triangles"] = static_cast<double>(list.Indices().size() / 3);
    Runtime::Reset();
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

// The whole frame drawn at 1280 x 720, off screen or in a window (run under Xvfb for that one):
// build, submit, present, and wait until the driver has drawn it (on Mesa's llvmpipe without a
// GPU). No frame limiter runs here.
void RenderFrame(benchmark::State& state, bool offscreen) {
    Log::SetEcho(false);
    if (!offscreen && !SdlVideo::HasDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    VideoOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.offscreen = offscreen;
    std::unique_ptr<SdlVideo> video = SdlVideo::Open(options);
    if (video == nullptr) {
        state.SkipWithError("no renderer");
        return;
    }
    Graphics::SetBackend(&video->Renderer(), false);
    BuildScene();
    Graphics::RenderFrame();
    video->Renderer().Present();
    for (auto _ : state) {
        Graphics::RenderFrame();
        video->Renderer().Present();
        video->Renderer().WaitForGpu();
    }
    state.SetLabel(video->RendererName() + " on " + video->VideoDriverName());
    Runtime::Reset();
    Graphics::SetBackend(nullptr);
}
void BM_RenderFrameOffscreen(benchmark::State& state) {
    RenderFrame(state, true);
}
BENCHMARK(BM_RenderFrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderFrameWindow(benchmark::State& state) {
    RenderFrame(state, false);
}
BENCHMARK(BM_RenderFrameWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
