/*
 * Turns a mission's configuration item into wave timings, trench presets, holding times and
 * rewards. SetData reads through one RecordReader, whose error state becomes the return value, and
 * goes on after a fault so that later ones are logged too. TrenchUnitsData reports through the
 * same reader. Init refills the three reward maps from their stored twins.
 */
#include "data/MissionItemData.h"

#include "data/ItemIds.h"
#include "data/RecordReader.h"
#include "data/UtilsParse.h"

namespace Data {

std::optional<Difficulty> ParseDifficultyWord(std::string_view word) {
    if (word == "EASY") return Difficulty::EASY;
    if (word == "MEDIUM") return Difficulty::MEDIUM;
    if (word == "HARD") return Difficulty::HARD;
    if (word == "NIGHTMARE") return Difficulty::NIGHTMARE;
    return std::nullopt;
}

void MissionItemData::TrenchUnitsData::SetData(int count, const engine::json::Value* unitMap,
                                               RecordReader& reader, std::string_view where) {
    stationaryCount = count;
    units.reset();
    counts.reset();
    // Both lists stay absent without a map, while an empty map gives two present, empty lists.
    if (unitMap == nullptr) return;
    units.emplace();
    counts.emplace();
    for (const auto& [id, n] : reader.ItemPairs(unitMap, where)) {
        units->push_back(id);
        counts->push_back(n);
    }
}

namespace {

// Reads a "min:max" range of floats into two fields; a missing or empty text leaves them.
void ReadRange(RecordReader& r, std::string_view key, float& min, float& max) {
    // A text with fewer than two parts fails the record and also leaves both fields as they were.
    if (const auto parts = r.Range("C", key, 2, true)) {
        min = Utils::ParseStringToFloat((*parts)[0]);
        max = Utils::ParseStringToFloat((*parts)[1]);
    }
}

}  // namespace

bool MissionItemData::SetData(const engine::json::Value& item) {
    RecordReader r(item, "mission");
    itemId = r.ItemId();
    data = r.Data();
    // A missing word reads as MEDIUM; an unknown one leaves the field alone, which is EASY in a
    // fresh record.
    if (const auto d = ParseDifficultyWord(r.Text("C", "dff", "MEDIUM"))) difficulty = *d;

    ReadRange(r, "wrt", waveRepeatationTimeMin, waveRepeatationTimeMax);
    ReadRange(r, "wt", waitTimeMin, waitTimeMax);
    ReadRange(r, "wml", wearMaskLogicMin, wearMaskLogicMax);
    prefabName = r.Text("C", "pn", "");
    bgPrefabName = r.Text("C", "bgpn", "");
    maximumWavesCount = r.Int("C", "mwc", 0);
    unitsCountPerWave = r.Int("C", "ucpw", 0);
    timeout = r.Float("C", "tout", -1);

    trenchUnitsDataList.clear();
    for (int i = 0; i < kTrenchPresets; ++i) {
        const std::string unitsKey = "t" + std::to_string(i) + "u";
        const std::string countKey = "t" + std::to_string(i) + "sc";
        const auto* unitMap = r.Node("T", unitsKey);
        const int stationary = r.Int("T", countKey, 0);
        // A preset needs a unit map or a positive stationary count; either is enough.
        if (unitMap != nullptr || stationary > 0) {
            TrenchUnitsData preset;
            preset.SetData(stationary, unitMap, r, "\"T\"/\"" + unitsKey + "\"");
            trenchUnitsDataList.emplace_back(std::move(preset));
        } else {
            // The absent entry holds the place, so index i keeps meaning preset i.
            trenchUnitsDataList.emplace_back(std::nullopt);
        }
    }

    holdingTrenches.reset();
    if (const auto* hot = r.Node("T", "hot"); hot != nullptr && hot->IsString()) {
        holdingTrenches.emplace();
        holdingTrenches->fill(0);
        // The text "3:20,5:40" sets index 2 to 20 and index 4 to 40. An empty text splits into one
        // part without ':', which fails the record.
        for (const auto& pair : Split(hot->AsString(), ',')) {
            const auto parts = Split(pair, ':');
            if (parts.size() < 2) {
                r.Fail("the holding trench \"" + pair + "\" in \"T\"/\"hot\" has no ':'");
                continue;
            }
            const int trench = Utils::ParseStringToInt(parts[0]);
            const int seconds = Utils::ParseStringToInt(parts[1]);
            // The number is 1-based in the text, so this check keeps trench - 1 within the array.
            if (trench < 1 || trench > kHoldingTrenches) {
                r.Fail("the holding trench number " + std::to_string(trench) +
                       " in \"T\"/\"hot\" is not 1 to 10");
                continue;
            }
            (*holdingTrenches)[trench - 1] = seconds;
        }
    }

    r.ItemMap("C", "r", rewards, rewardsData, {Ids::COINS, Ids::EXPERIENCE});
    r.ItemMap("C", "sr", subRewards, subRewardsData, {Ids::COINS, Ids::EXPERIENCE});
    r.ItemMap("C", "g", gifts, giftsData);
    return r.Ok();
}

// The twins hold counts that SetData has already scaled, so nothing is scaled again here.
void MissionItemData::Init() {
    RebuildMap(rewards, rewardsData, itemId, "rewardsData");
    RebuildMap(subRewards, subRewardsData, itemId, "subRewardsData");
    RebuildMap(gifts, giftsData, itemId, "giftsData");
}

}  // namespace Data
