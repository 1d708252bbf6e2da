// Opening a meta-game window in the real game, headless: from the tap's opener to the first drawn
// frame (the template build, the data fill, the first layout and the draw list), on the shipped
// content with a player of 25 wins.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "HeadlessGameFolder.h"
#include "app/GameRunner.h"
#include "app/Main.h"
#include "battle/SceneController.h"
#include "data/Enums.h"
#include "engine/backend/sdl/SdlFont.h"
#include "engine/backend/sdl/SdlVideo.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRenderer.h"
#include "progress/UtilsStore.h"
#include "progress/WorldClock.h"
#include "ui/UIController.h"
#include "ui/WindowController.h"

namespace {

// `frames` frames are run after the opener, for windows that fill their lists a moment later.
// `drawn`: the frame is drawn off screen with the real fonts and waited for, as in the window;
// run once per fresh start (Iterations(1)), it times a first opening, glyphs and uploads included.
void OpenWindow(benchmark::State& state, const std::function<void()>& open, int frames = 0,
                bool drawn = false) {
    HeadlessGameFolder folder;
    if (!folder.Made()) {
        state.SkipWithError("cannot create a data folder");
        return;
    }
    std::unique_ptr<engine::SdlVideo> video;
    if (drawn) {
        engine::VideoOptions options;
        options.width = 1280;
        options.height = 720;
        options.offscreen = true;
        video = engine::SdlVideo::Open(options);
        if (video == nullptr) {
            state.SkipWithError("no renderer");
            return;
        }
        engine::Graphics::SetBackend(&video->Renderer(), true);
        engine::SdlFont::Install();
        engine::UIRenderer::Install();
    }
    WorldClock::fetchEnabled = false;
    engine::UIScreen::SetSize(1280, 720);
    Main::windowsWanted = true;
    if (!GameRunner::Start(folder.options) || !GameRunner::RunUntilMainMenu()) {
        state.SkipWithError("start-up did not reach the main menu");
    } else {
        Utils::SetWins(Data::LocationType::LOCATION_1, 25);
        if (SceneController::instance->stage != nullptr) SceneController::instance->UnloadMission();
        engine::DrawList list;
        for (auto _ : state) {
            state.PauseTiming();
            WindowController::instance->CloseAllWindows();
            engine::Runtime::Step(1.0f / 60.0f);
            if (video != nullptr) video->Renderer().WaitForGpu();
            state.ResumeTiming();
            open();
            for (int f = 0; f < frames; ++f)
                engine::Runtime::Step(1.0f / 60.0f);
            if (video != nullptr) {
                engine::Graphics::RenderFrame();
                video->Renderer().Present();
                video->Renderer().WaitForGpu();
                continue;
            }
            engine::EventSystem::UpdateLayouts();
            list.BeginScreen(1280, 720);
            engine::UIRenderer::AppendTo(list, 1280, 720);
            benchmark::DoNotOptimize(list.Indices().size());
        }
    }
    Main::windowsWanted = false;
    GameRunner::Finish(0);
    engine::UIScreen::Reset();
    if (video != nullptr) {
        engine::Graphics::SetOverlay(nullptr);
        engine::SdlFont::Shutdown();
        engine::Graphics::SetBackend(nullptr);
    }
}

// Windows opened alike; the troops windows fill their lists 0.1 s after opening, so seven frames
// take them past that.
struct PlainWindow {
    const char* name;
    void (*open)();
    int frames;
};
const PlainWindow kPlainWindows[] = {
    {"BM_OpenMainMenu", [] { UIController::instance->ShowMainMenuWindow(); }, 0},
    {"BM_OpenMissionsWindow", [] { UIController::instance->ShowMissionsWindow(); }, 0},
    {"BM_OpenShop", [] { UIController::instance->ShowShopWindow(658); }, 0},
    {"BM_OpenTroopsWindow", [] { UIController::instance->ShowTroopsWindow("main_menu"); }, 7},
    {"BM_OpenTroopsWindowMini", [] { UIController::instance->ShowTroopsWindowMini(60); }, 7},
    {"BM_OpenTruckWindow", [] { UIController::instance->ShowTruckWindow(); }, 7},
    {"BM_OpenDailyRewardsWindow", [] { UIController::instance->ShowDailyRewardsWindow(); }, 0},
    {"BM_OpenCustomBattleWindow", [] { UIController::instance->ShowCustomBattleWindow(); }, 0},
    {"BM_OpenSettingsWindow", [] { UIController::instance->ShowSettingsWindow(); }, 0},
    {"BM_OpenProfileWindow", [] { UIController::instance->ShowProfileWindow(); }, 0},
};
const bool kPlainWindowsRegistered = [] {
    for (const PlainWindow& w : kPlainWindows)
        benchmark::RegisterBenchmark(w.name, [w](benchmark::State& state) {
            OpenWindow(state, w.open, w.frames);
        })->Unit(benchmark::kMillisecond);
    return true;
}();

// The deck window builds its cards on every opening (a new window each time).
void BM_OpenDeckWindow(benchmark::State& state) {
    OpenWindow(state, [] { UIController::instance->ShowDeckWindow(26); });
}
BENCHMARK(BM_OpenDeckWindow)->Unit(benchmark::kMillisecond);

// The first opening after a start, when the cards meet the store's units for the first time.
void BM_OpenDeckWindowFirst(benchmark::State& state) {
    OpenWindow(state, [] { UIController::instance->ShowDeckWindow(26); });
}
BENCHMARK(BM_OpenDeckWindowFirst)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// The same drawn as in the window: the first opening after a start, and the openings after it.
void BM_OpenDeckWindowDrawnFirst(benchmark::State& state) {
    OpenWindow(
        state, [] { UIController::instance->ShowDeckWindow(26); }, 0, true);
}
BENCHMARK(BM_OpenDeckWindowDrawnFirst)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
void BM_OpenDeckWindowDrawn(benchmark::State& state) {
    OpenWindow(
        state, [] { UIController::instance->ShowDeckWindow(26); }, 0, true);
}
BENCHMARK(BM_OpenDeckWindowDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
