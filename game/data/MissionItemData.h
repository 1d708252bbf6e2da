#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CustomDictionary.h"
#include "data/Enums.h"
#include "data/OrderedIntMap.h"
#include "engine/json/JsonValue.h"

namespace Data {

class RecordReader;

// One mission, campaign or custom; group "MISSIONS".
struct MissionItemData {
    // The preset of one trench.
    struct TrenchUnitsData {
        int stationaryCount = 0;
        // Absent when the preset has no unit map; parallel lists otherwise.
        std::optional<std::vector<int>> units;
        std::optional<std::vector<int>> counts;

        // `unitMap` is an item map (unit id -> count) or null. A map that breaks the document's
        // rules is reported through `reader`.
        void SetData(int stationaryCount, const engine::json::Value* unitMap, RecordReader& reader,
                     std::string_view where);
    };

    static constexpr int kTrenchPresets = 5;
    static constexpr int kHoldingTrenches = 10;

    int itemId = 0;
    std::shared_ptr<const engine::json::Value> data;
    // The item's name, set by the list reader before SetData; campaign missions are found by it.
    std::string name;
    Difficulty difficulty = Difficulty::EASY;
    float waveRepeatationTimeMin = 0;
    float waveRepeatationTimeMax = 0;
    float waitTimeMin = 0;
    float waitTimeMax = 0;
    int maximumWavesCount = 0;
    int unitsCountPerWave = 0;
    float wearMaskLogicMin = 0;
    float wearMaskLogicMax = 0;
    std::string prefabName;
    std::string bgPrefabName;
    float timeout = -1;
    // Always five entries, index i for trench preset i; absent entries have no preset.
    std::vector<std::optional<TrenchUnitsData>> trenchUnitsDataList;
    // Hold time in seconds of the trench with 0-based index i; absent without "hot".
    std::optional<std::array<int, kHoldingTrenches>> holdingTrenches;
    OrderedIntMap rewards;
    CustomDictionary<int, int> rewardsData;
    OrderedIntMap subRewards;
    CustomDictionary<int, int> subRewardsData;
    OrderedIntMap gifts;
    CustomDictionary<int, int> giftsData;

    bool SetData(const engine::json::Value& item);
    void Init();
};

// "EASY", "MEDIUM", "HARD", "NIGHTMARE" (exact case); another word gives nothing.
std::optional<Difficulty> ParseDifficultyWord(std::string_view word);

}  // namespace Data
