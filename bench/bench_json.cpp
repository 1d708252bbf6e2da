/*
 * Measures the JSON engine on two loads: a large nested configuration parsed to a tree and printed
 * back, and a small flat record written and read through its Fields list. Inputs are built before
 * the loops, so only the conversion is timed. Each case reports bytes per second from the length
 * of its JSON text.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ConfigurationDocument.h"
#include "engine/json/JsonValue.h"
#include "engine/json/Record.h"

namespace {

const std::string& Document() {
    // Built on the first call and then shared by the parse and print cases. 1 << 20 asks for
    // 1,048,576 bytes; the result is somewhat longer, as the generator checks the size only
    // between whole groups.
    static const std::string doc = benchdoc::ConfigurationDocument(1 << 20);
    return doc;
}

void BM_JsonParseConfiguration(benchmark::State& state) {
    const std::string& doc = Document();
    for (auto _ : state) {
        auto result = engine::json::Parse(doc);
        if (!result) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_JsonParseConfiguration)->Unit(benchmark::kMillisecond);

void BM_JsonPrintConfiguration(benchmark::State& state) {
    const engine::json::Value tree = engine::json::Parse(Document()).value;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = tree.Print();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_JsonPrintConfiguration)->Unit(benchmark::kMillisecond);

// A progress-document-sized record.
struct Progress {
    std::string nickname = "Player";
    bool isSoundEffectsOn = true;
    int xp = 123456;
    int cashCount = 5000;
    std::string itemLevels;
    std::string deck = "56,58,60,61,62,63,64";
    std::vector<int> counts;
    // Pairs each key with its member for whichever visitor is passed in; a member left out here
    // would be missing from the record.
    template <class V>
    void Fields(V& v) {
        v("nickname", nickname);
        v("isSoundEffectsOn", isSoundEffectsOn);
        v("xp", xp);
        v("cashCount", cashCount);
        v("itemLevels", itemLevels);
        v("deck", deck);
        v("counts", counts);
    }
};

Progress SampleProgress() {
    Progress p;
    p.itemLevels = "{";
    // Ids 50 to 249 give 200 entries, {"50":3,"51":3 and so on. This is JSON held inside a string,
    // so its 400 quotes must be escaped when written and unescaped when read.
    for (int id = 50; id < 250; ++id)
        p.itemLevels += (id > 50 ? ",\"" : "\"") + std::to_string(id) + "\":3";
    p.itemLevels += "}";
    for (int i = 0; i < 100; ++i)
        p.counts.push_back(i * 37);
    return p;
}

void BM_RecordWrite(benchmark::State& state) {
    const Progress p = SampleProgress();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = engine::json::WriteRecord(p);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_RecordWrite);

void BM_RecordRead(benchmark::State& state) {
    const std::string text = engine::json::WriteRecord(SampleProgress());
    for (auto _ : state) {
        // A fresh record each pass, so every read starts from the defaults and an empty counts.
        Progress p;
        auto status = engine::json::ReadRecord(text, p);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(p);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RecordRead);

}  // namespace
