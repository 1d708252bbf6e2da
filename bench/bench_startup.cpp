// Start-up to the main menu, headless: the configuration import, the progress store's load, the
// main scene behind the loading bar and the battle manager's set-up, on the shipped content. The
// data folder is a real one in the system's temporary folder (disk), kept across iterations, so
// from the second iteration on the store loads an existing player.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "engine/log/Log.h"
#include "progress/WorldClock.h"

namespace {

void BM_StartupToMainMenu(benchmark::State& state) {
    engine::Log::SetEcho(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "mudfront-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("cannot create a data folder");
        return;
    }
    CommandLine options;
    options.headless = true;
    options.dataDir = pattern;
    options.assetsDir = std::string(MUDFRONT_SOURCE_DIR) + "/assets";
    // Start-up as the game runs it, the web clock's first request included (the battle cases
    // switch the clock off).
    WorldClock::fetchEnabled = true;
    long long frames = 0;
    for (auto _ : state) {
        const bool ok = GameRunner::Start(options) && GameRunner::RunUntilMainMenu();
        state.PauseTiming();
        GameRunner::Finish(0);
        if (!ok) state.SkipWithError("start-up did not reach the main menu");
        ++frames;
        state.ResumeTiming();
    }
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_StartupToMainMenu)->Unit(benchmark::kMillisecond);

}  // namespace
