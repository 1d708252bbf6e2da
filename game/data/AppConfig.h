#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/CampaignRecords.h"
#include "data/CrateItemData.h"
#include "data/CustomDictionary.h"
#include "data/Enums.h"
#include "data/LevelRecords.h"
#include "data/MarketItemData.h"
#include "data/MissionItemData.h"
#include "data/ResourceItemData.h"
#include "data/SceneItemData.h"
#include "data/ShopRecords.h"
#include "data/TextRecords.h"

// A record list shared by the configuration asset and the store: one list object, many readers.
template <class T>
using RecordList = std::shared_ptr<std::vector<T>>;

template <class T>
RecordList<T> NewRecordList() {
    return std::make_shared<std::vector<T>>();
}

// The configuration asset: the game-wide numbers and every record list of the configuration
// document. The import fills it; the run-time load shares its lists with the store.
struct AppConfig {
    struct MaxUnitCountsData {
        Data::SceneItemIDs item{};
        int count = 0;
        bool operator==(const MaxUnitCountsData&) const = default;
    };

    // Name and value; a name that stands twice is read from its last pair.
    std::vector<Data::PairData<std::string, float>> gameConfigValues;
    // Each unit at most once.
    std::vector<MaxUnitCountsData> maxUnitCounts;

    RecordList<Data::ResourceItemData> resourceItems = NewRecordList<Data::ResourceItemData>();
    RecordList<Data::BoosterPackItemData> boosterPackItems = NewRecordList<Data::BoosterPackItemData>();
    RecordList<Data::BoosterLevelItemData> booster2xAttackLevelItems =
        NewRecordList<Data::BoosterLevelItemData>();
    RecordList<Data::BoosterLevelItemData> booster2xProductionLevelItems =
        NewRecordList<Data::BoosterLevelItemData>();
    RecordList<Data::BoosterLevelItemData> boosterShieldLevelItems =
        NewRecordList<Data::BoosterLevelItemData>();
    RecordList<Data::PlayerLevelItemData> playerLevelItems = NewRecordList<Data::PlayerLevelItemData>();
    RecordList<Data::UnitLevelItemData> unitLevelItems = NewRecordList<Data::UnitLevelItemData>();
    RecordList<Data::UnitLevelItemData> bossLevelItems = NewRecordList<Data::UnitLevelItemData>();
    RecordList<Data::SceneItemData> sceneItems = NewRecordList<Data::SceneItemData>();
    RecordList<Data::MissionItemData> missionsItems = NewRecordList<Data::MissionItemData>();
    RecordList<Data::TutorialItemData> tutorialItems = NewRecordList<Data::TutorialItemData>();
    RecordList<Data::MarketItemData> marketItems = NewRecordList<Data::MarketItemData>();
    RecordList<Data::DailyRewardItemData> dailyRewardItems = NewRecordList<Data::DailyRewardItemData>();
    RecordList<Data::LocalNotificationData> localNotificationItems =
        NewRecordList<Data::LocalNotificationData>();
    RecordList<Data::DialoguesData> dialogueItems = NewRecordList<Data::DialoguesData>();
    RecordList<Data::BossItemData> bossItems = NewRecordList<Data::BossItemData>();
    RecordList<Data::LocationItemData> locationItems = NewRecordList<Data::LocationItemData>();
    RecordList<Data::ProjectileItemData> projectileItems = NewRecordList<Data::ProjectileItemData>();
    RecordList<Data::ShopItemData> shopItems = NewRecordList<Data::ShopItemData>();
    RecordList<Data::AchievementItemData> achievementItems = NewRecordList<Data::AchievementItemData>();
    RecordList<Data::CrateItemData> crateItems = NewRecordList<Data::CrateItemData>();
    RecordList<Data::OtherGamesItemData> otherGamesItems = NewRecordList<Data::OtherGamesItemData>();

    // Rebuilds every record's maps from their stored pairs, list by list in field order. A missing
    // list becomes an empty one.
    void Init();
};
