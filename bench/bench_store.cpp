// The progress store: one resource change (set, serialise, atomic save) for a well-advanced
// player, and the serialisation alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/Items.h"
#include "engine/json/Record.h"
#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "progress/LocalStore2.h"
#include "progress/TextTable.h"

namespace {

// All 49 units levelled and hired, 168 wins, every table filled.
struct AdvancedPlayer {
    // The preference folder is opened and the item tables are filled first, so the store is built
    // with both in place; the save at the end then writes the finished player once.
    AdvancedPlayer() {
        engine::Log::SetEcho(false);
        // mkdtemp replaces the six X in the buffer itself, so the pattern has to be a writable
        // string and names the real folder only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "mudfront-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) folder = pattern;
        engine::Prefs::Open(folder);
        Data::ResourceItemData fuel;
        fuel.itemId = 257;
        items._resourceItems->push_back(fuel);
        Data::MarketItemData roster;
        roster.itemId = 159;
        // The unit ids run from 1000 to 1048. The level, hire and deck loops below count from the
        // same 1000, so a change of range has to be made in all of them.
        for (int i = 0; i < 49; ++i) {
            Data::SceneItemData unit;
            unit.itemId = 1000 + i;
            unit.hireCost = Data::CostData{148, 100};
            items._sceneItems->push_back(unit);
            roster.items.Add(unit.itemId, i);
        }
        items._marketItems->push_back(roster);
        store = std::make_unique<LocalStore2>();
        StoreData& d = store->storeData;
        d.nickname = "Veteran of the Somme";
        d.xp = 250000;
        d.campaignWins = 168;
        d.gallipoliWins = 120;
        d.intenseWWWins = 60;
        for (int i = 0; i < 49; ++i) {
            TextTable::SetInt(d.itemLevels, 1000 + i, 10, store->storeKey, "itemLevels");
            TextTable::SetFlag(d.hiredTroops, 1000 + i, true, store->storeKey, "hiredTroops");
        }
        // Gives "1000,1001" and so on up to 1008, with a comma before each id but the first.
        for (int i = 0; i < 9; ++i)
            d.deck += (i ? "," : "") + std::to_string(1000 + i);
        for (int t = 100; t < 140; ++t)
            TextTable::SetFlag(d.tutorials, t, true, store->storeKey, "tutorials");
        for (int b : {649, 650, 651, 711, 106, 107, 108})
            TextTable::SetInt(d.boosterLevels, b, 5, store->storeKey, "boosterLevels");
        for (int m = 1; m <= 6; ++m)
            TextTable::SetFlag(d.mapUnlocks, m, true, store->storeKey, "mapUnlocks");
        store->SaveStoreData();
    }
    // The store goes first, while the preferences are still open; left to the member's own
    // destruction it would go after the folder is removed. The error code keeps remove_all from
    // throwing out of a destructor.
    ~AdvancedPlayer() {
        store.reset();
        engine::Prefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::filesystem::path folder;
    Items items;
    std::unique_ptr<LocalStore2> store;
};

void BM_StoreResourceChange(benchmark::State& state) {
    AdvancedPlayer player;
    int coins = 0;
    // The count rises by one each time, so no two iterations set the same value.
    for (auto _ : state)
        player.store->SetCoinCount(++coins);
    state.counters["documentBytes"] =
        static_cast<double>(engine::json::WriteRecord(player.store->storeData).size());
}
BENCHMARK(BM_StoreResourceChange)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StoreSerialise(benchmark::State& state) {
    AdvancedPlayer player;
    std::string out;
    for (auto _ : state) {
        // Clearing keeps the string's capacity in practice, so later iterations time the writing
        // and not the growth of the buffer.
        out.clear();
        engine::json::WriteRecordTo(out, player.store->storeData);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_StoreSerialise)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
