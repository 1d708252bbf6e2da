// Start-up to the main menu, headless: the configuration import, the progress store's load, the
// main scene behind the loading bar and the battle manager's set-up, on the shipped content. The
// data folder is a real one in the system's temporary folder (disk), kept across iterations, so
// from the second iteration on the store loads an existing player.
#include <benchmark/benchmark.h>

#include "HeadlessGameFolder.h"
#include "app/GameRunner.h"
#include "progress/WorldClock.h"

namespace {

void BM_StartupToMainMenu(benchmark::State& state) {
    HeadlessGameFolder folder;
    if (!folder.Made()) {
        state.SkipWithError("cannot create a data folder");
        return;
    }
    // Start-up as the game runs it, the web clock's first request included (the battle cases
    // switch the clock off).
    WorldClock::fetchEnabled = true;
    long long frames = 0;
    for (auto _ : state) {
        const bool ok = GameRunner::Start(folder.options) && GameRunner::RunUntilMainMenu();
        state.PauseTiming();
        GameRunner::Finish(0);
        if (!ok) state.SkipWithError("start-up did not reach the main menu");
        ++frames;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToMainMenu)->Unit(benchmark::kMillisecond);

}  // namespace
