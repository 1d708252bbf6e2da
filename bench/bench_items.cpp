/*
 * Times how long the shipped game configuration takes to become a filled Items store, from its
 * JSON text and from an AppConfig imported beforehand. ImportConfig fills the asset that
 * LoadConfigs then takes, so a failed import ends either case with its error. Both read the file
 * before their loop, which keeps disk access out of the figures.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data/AppConfig.h"
#include "data/Items.h"
#include "engine/log/Log.h"

namespace {

std::string ShippedDocument() {
    std::ifstream in(std::string(MUDFRONT_SOURCE_DIR) + "/assets/gameconfig.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Start-up's configuration step: the import of the shipped document, then the run-time load.
void BM_ImportAndLoadShippedConfig(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const std::string text = ShippedDocument();
    for (auto _ : state) {
        // A new store and asset on each pass, so none loads over what the last one left; making
        // and destroying them is timed too.
        Items store;
        AppConfig asset;
        std::string error;
        if (!store.ImportConfig(text, asset, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        store.LoadConfigs(asset, {});
        benchmark::DoNotOptimize(store.missionsCount);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ImportAndLoadShippedConfig)->Unit(benchmark::kMillisecond);

// The run-time load alone, on an imported asset.
void BM_RunTimeLoad(benchmark::State& state) {
    engine::Log::SetEcho(false);
    Items importer;
    AppConfig asset;
    std::string error;
    if (!importer.ImportConfig(ShippedDocument(), asset, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        Items store;
        store.LoadConfigs(asset, {});
        benchmark::DoNotOptimize(store.maxCounts.size());
    }
}
BENCHMARK(BM_RunTimeLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
