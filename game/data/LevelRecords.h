#pragma once

#include <memory>

#include "data/CostData.h"
#include "data/CustomDictionary.h"
#include "data/OrderedIntMap.h"
#include "engine/json/JsonValue.h"

namespace Data {

// A unit upgrade level or a boss level; groups "UNIT_LEVEL" and "BOSS_LEVEL".
struct UnitLevelItemData {
    int itemId = 0;
    std::shared_ptr<const engine::json::Value> data;
    // The text between the first and second '_' of the item's name.
    int level = 0;
    CostData cost;
    OrderedIntMap rewards;
    CustomDictionary<int, int> rewardsData;
    // ceil(document rank x unitLevelUpgradeMultiplier) in single precision.
    int unlockRank = 0;

    bool SetData(const engine::json::Value& item);
    void Init();
};

// One player rank; group "PLAYER_LEVEL".
struct PlayerLevelItemData {
    int itemId = 0;
    std::shared_ptr<const engine::json::Value> data;
    int requiredXP = 999999;

    bool SetData(const engine::json::Value& item);
    void Init() {}
};

// One upgrade level of a timed booster; the three booster-level groups.
struct BoosterLevelItemData {
    int itemId = 0;
    std::shared_ptr<const engine::json::Value> data;
    CostData cost;

    bool SetData(const engine::json::Value& item);
    void Init() {}
};

}  // namespace Data
