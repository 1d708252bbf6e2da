#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"

namespace {

// Saving is dominated by the two flushes to disk (file and folder), so the folder must be on a
// real disk: MUDFRONT_BENCH_DIR, else the working directory.
std::filesystem::path BenchFolder() {
    const char* env = ::getenv("MUDFRONT_BENCH_DIR");
    std::string pattern = (std::filesystem::path(env ? env : ".") / "bench-prefs-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

// About 20 KB: the progress document under its key plus a few hundred plain keys.
void FillPreferenceSet() {
    std::string progress = R"({"nickname":"Player","isSoundEffectsOn":true,"itemLevels":"{)";
    for (int id = 50; id < 450; ++id)
        progress += (id > 50 ? "," : "") + std::string("\\\"") + std::to_string(id) + "\\\":2";
    progress += R"(}"})";
    engine::Prefs::SetString("BrastorKethaStoreKey", progress);
    for (int i = 0; i < 400; ++i) {
        engine::Prefs::SetInt("ln_" + std::to_string(i), i);
        engine::Prefs::SetFloat("volume_" + std::to_string(i), static_cast<float>(i) / 7.0f);
    }
}

void BM_PrefsSaveAtomically(benchmark::State& state) {
    const std::filesystem::path folder = BenchFolder();
    if (folder.empty()) {
        state.SkipWithError("cannot create the benchmark folder");
        return;
    }
    engine::Log::SetEcho(false);
    engine::Prefs::Open(folder);
    FillPreferenceSet();
    state.counters["bytes"] = static_cast<double>(engine::Prefs::Serialise().size());
    int generation = 0;
    for (auto _ : state) {
        engine::Prefs::SetInt("generation", ++generation);
        if (!engine::Prefs::Save()) state.SkipWithError("save failed");
    }
    engine::Prefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
// Wall time: the flushes wait on the disk, not the processor.
BENCHMARK(BM_PrefsSaveAtomically)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
