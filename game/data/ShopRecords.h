#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/CostData.h"
#include "data/CustomDictionary.h"
#include "data/Enums.h"
#include "data/OrderedIntMap.h"
#include "engine/json/JsonValue.h"

namespace Data {

// One shop offer; group "SHOP".
struct ShopItemData {
    int itemId = 0;
    std::shared_ptr<const engine::json::Value> data;
    std::string name;
    std::string description;
    std::string centerText;
    std::string spriteName;
    std::string prefabName;
    int discount = -1;
    bool isBestDeal = false;
    bool isHotDeal = false;
    CostData cost;
    OrderedIntMap rewards;
    CustomDictionary<int, int> rewardsData;
    OrderedIntMap gifts;
    CustomDictionary<int, int> giftsData;
    OrderedIntMap linkedRewardItems;
    CustomDictionary<int, int> linkedRewardItemsData;
    // For the map-unlock offers: the map's number as decimal text.
    std::string id;
    bool isDealItem = false;
    std::string analyticsEventName;
    float offerTime = 0;

    bool SetData(const engine::json::Value& item);
    void Init();
};

// One booster; group "BOOSTER_PACKS".
struct BoosterPackItemData {
    int itemId = 0;
    std::shared_ptr<const engine::json::Value> data;
    std::string name;
    std::string description;
    CostData cost;
    int unlockRank = 99999;
    std::string spriteName;
    float prepareTime = 0;
    std::string analyticsEventdata;

    bool SetData(const engine::json::Value& item);
    void Init() {}
};

// A daily or seven-day reward; group "DAILY_REWARDS".
struct DailyRewardItemData {
    int itemId = 0;
    std::shared_ptr<const engine::json::Value> data;
    std::string name;
    std::string prefabName;
    int unlockRank = 0;
    OrderedIntMap rewards;
    CustomDictionary<int, int> rewardsData;
    OrderedIntMap gifts;
    CustomDictionary<int, int> giftsData;
    // The keys of "lri" in document order.
    std::vector<int> linkedRewards;
    int time = 0;
    bool oneTimeUse = false;
    bool showTimer = true;

    bool SetData(const engine::json::Value& item);
    void Init();

    // The stored time of a document time: shortened (integer division by 4320) in the development
    // and staging builds, so a day lasts 20 s there.
    static int StoredTime(int documentTime, ENVIRONMENT env);
};

// Group "ACHIEVEMENTS".
struct AchievementItemData {
    int itemId = 0;
    std::shared_ptr<const engine::json::Value> data;
    std::string name;
    OrderedIntMap linkedRewardItems;
    CustomDictionary<int, int> linkedRewardItemsData;

    bool SetData(const engine::json::Value& item);
    void Init();
};

// One cross-promoted game; group "OTHER_GAMES".
struct OtherGamesItemData {
    int itemId = 0;
    std::shared_ptr<const engine::json::Value> data;
    std::string name;
    std::string description;
    // What opening the game's page pays; read from "lri".
    OrderedIntMap rewards;
    CustomDictionary<int, int> rewardsData;
    std::string googlePlayLink;
    std::string iosLink;
    std::string thumb;

    bool SetData(const engine::json::Value& item);
    void Init();
};

}  // namespace Data
