#pragma once

#include <memory>
#include <string>

#include "data/CostData.h"
#include "data/CustomDictionary.h"
#include "data/Enums.h"
#include "data/OrderedIntMap.h"
#include "data/RenderData.h"
#include "engine/json/JsonValue.h"

namespace Data {

// One boss; group "BOSSES".
struct BossItemData {
    int itemId = 0;
    std::shared_ptr<const engine::json::Value> data;
    std::string name;
    // Links: -1 when missing, 0 when the key is not an integer.
    int linkedUnit = -1;
    int linkedMission = -1;
    // Boss-level record id -> the player rank that unlocks it.
    OrderedIntMap levelUnlocks;
    CustomDictionary<int, int> levelUnlocksData;
    OrderedIntMap rewards;
    CustomDictionary<int, int> rewardsData;
    RenderData renderData;

    bool SetData(const engine::json::Value& item);
    void Init();
};

// One campaign location; group "LOCATIONS".
struct LocationItemData {
    int itemId = 0;
    std::shared_ptr<const engine::json::Value> data;
    std::string name;
    std::string thumb;
    std::string eventName;
    LocationType locationType = LocationType::LOCATION_1;
    // The legacy store's wins key of this location.
    std::string storeField;
    int unlockRank = 0;
    CostData cost;
    int startMisison = -1;
    int endMission = -1;

    bool SetData(const engine::json::Value& item);
    void Init() {}
};

// "LOCATION_1", "COLDWAR", "INTENSE_WW" (exact case) give 0, 1, 2; any other word 0.
LocationType LocationTypeFromWord(std::string_view word);

// One projectile; group "PROJECTILES".
struct ProjectileItemData {
    int itemId = 0;
    std::shared_ptr<const engine::json::Value> data;
    std::string prefabName;
    float height = 0;
    // As written: no walk-speed multipliers.
    float speed = 0;
    float entryTime = 0;
    bool alignWithDirection = true;
    std::string attackSound;
    RenderData renderData;  // not read

    bool SetData(const engine::json::Value& item);
    void Init() {}
};

// One tutorial; group "TUTORIALS".
struct TutorialItemData {
    int itemId = 0;
    std::shared_ptr<const engine::json::Value> data;
    // The campaign mission number the tutorial belongs to.
    int targettedMission = 0;
    std::string eventName;

    bool SetData(const engine::json::Value& item);
    void Init() {}
};

}  // namespace Data
