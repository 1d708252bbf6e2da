/*
 * Times three parts of the UI layer without a window: building objects from a template, one frame
 * of layout, hit test and draw list, and loading the sprites. The first two use the same generated
 * document, so their object counts describe the same tree. The runtime, the screen size, the
 * storage folders and the sprite registries are global, so the cases set up what they use before
 * their loops and keep set-up out of the timing.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextureAssets.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISpriteLoader.h"
#include "engine/ui/UITemplate.h"
#include "ui/ToolTipComponentCtrl.h"

namespace {

using namespace engine;

// A window-sized document: a panel with a title and a grid of 60 cards, each an image, a label, a
// count and a button (about 300 objects), as large as the biggest screens get.
std::string BigTemplate() {
    std::string s =
        R"({"root": {"name": "Window", "rect": "stretch", "image": {"color": "#4a4030ff"}, "children": [
        {"name": "Title", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 80]},
         "text": {"text": "SUPPLY DEPOT", "font": "display", "size": 40, "align": "MiddleCenter"}},
        {"name": "Grid", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-40, -120]},
         "layout": {"type": "grid", "cell": [180, 110], "cellSpacing": [8, 8]}, "children": [)";
    // A card is five nodes, itself and four children, so 60 cards with the window, the title and
    // the grid come to 303.
    for (int i = 0; i < 60; ++i) {
        // JSON allows no trailing comma, so the separator goes before each card but the first.
        if (i > 0) s += ",";
        s += R"({"name": "Card)" + std::to_string(i) + R"(", "image": {"color": "#bdb085ff"}, "children": [
            {"name": "Icon", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "pos": [8, 0], "size": [64, 64]}, "image": {"color": "#6b7245ff"}},
            {"name": "Name", "rect": {"anchorMin": [0, 0.5], "anchorMax": [1, 1], "size": [-80, 0], "pos": [36, 0]}, "text": {"text": "Rifle crate", "size": 20}},
            {"name": "Count", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0.5], "size": [-80, 0], "pos": [36, 0]}, "text": {"text": "x 12", "size": 18}},
            {"name": "Buy", "rect": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "size": [60, 30]}, "image": {"color": "#9e4d2eff"}}]})";
    }
    // Closes the grid's children, the grid, the window's children, the window and the document, in
    // that order.
    s += "]}]}}";
    return s;
}

void BM_UiBuildLargestTemplate(benchmark::State& state) {
    Runtime::Reset();
    Log::SetEcho(false);
    RegisterUIClasses();
    // Assembled once before the loop, so joining the strings is not timed.
    const std::string doc = BigTemplate();
    int objects = 0;
    for (auto _ : state) {
        UITemplate::Result r = UITemplate::BuildText(doc, nullptr);
        if (!r.Ok()) state.SkipWithError("template did not build");
        objects = static_cast<int>(r.root->GetComponentsInChildren<RectTransform>(true).size());
        // Taking the tree down, with the zero-length step after it, runs with the clock stopped;
        // the figure is for the build and the count above.
        state.PauseTiming();
        Destroy(r.root);
        Runtime::Step(0.0f);
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
}
BENCHMARK(BM_UiBuildLargestTemplate)->Unit(benchmark::kMillisecond);

// One UI frame of 300 elements: layout, a pointer hit test, and the draw list.
void BM_UiFrame300Elements(benchmark::State& state) {
    Runtime::Reset();
    Log::SetEcho(false);
    UIScreen::SetSize(1280, 720);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    UITemplate::Result r = UITemplate::BuildText(BigTemplate(), nullptr);
    r.root->AddComponent<Canvas>();
    // The template gives the Buy objects only an image, so the 60 buttons are added by hand here.
    for (GameObject* card : r.root->Find("Grid")->Children())
        card->Find("Buy")->AddComponent<Button>();
    // One frame runs before the loop, so that work the new objects do only on their first step
    // stays out of the figure.
    Runtime::Step(1.0f / 60.0f);
    DrawList list;
    int drawn = 0;
    for (auto _ : state) {
        EventSystem::UpdateLayouts();
        // The point is the centre of the 1280 by 720 screen.
        benchmark::DoNotOptimize(EventSystem::Raycast({640, 360}));
        list.BeginScreen(1280, 720);
        UIRenderer::AppendTo(list, 1280, 720);
        // A quad is two triangles and so six indices: 1800 indices count as 300 quads.
        drawn = static_cast<int>(list.Indices().size() / 6);
    }
    state.counters["quads"] = drawn;
    state.counters["elements"] =
        static_cast<int>(r.root->GetComponentsInChildren<RectTransform>(true).size());
    // The screen size is global and would otherwise carry over into the next case.
    UIScreen::Reset();
}
BENCHMARK(BM_UiFrame300Elements)->Unit(benchmark::kMicrosecond);

// Start-up's registration of the UI art: every PNG of the generated "ui" folder decoded once.
void BM_UiLoadSprites(benchmark::State& state) {
    Log::SetEcho(false);
    Storage::SetFolders(std::filesystem::temp_directory_path(), MUDFRONT_SOURCE_DIR "/assets");
    Storage::SetGeneratedAssetsDir(MUDFRONT_BINARY_DIR "/assets-generated");
    int loaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Both registries are emptied with the clock stopped, so each iteration loads from
        // nothing.
        UISprites::Clear();
        TextureAssets::Clear();
        state.ResumeTiming();
        loaded = UISpriteLoader::LoadAll();
    }
    state.counters["sprites"] = loaded;
    UISprites::Clear();
    TextureAssets::Clear();
    Storage::Reset();
}
BENCHMARK(BM_UiLoadSprites)->Unit(benchmark::kMillisecond);

}  // namespace
