#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/AppConfig.h"
#include "data/TextRecords.h"
#include "engine/image/Texture.h"
#include "engine/json/JsonValue.h"
#include "engine/routine/Routine.h"

// The configuration store: every record list of the configuration document, the game-wide numbers
// and the lookups over them. At start-up the document is imported into a configuration asset
// (`ImportConfig`), then the run-time load takes the asset's lists by reference (`LoadConfigs`).
// Records are shared: every lookup hands out the stored record, which nobody may change.
class Items {
public:
    static inline Items* instance = nullptr;

    // Publishes `instance`; a newer store replaces an older one.
    Items();
    ~Items();
    Items(const Items&) = delete;
    Items& operator=(const Items&) = delete;

    // ---- Loading

    // Gives the raw items, the group names and every record list new empty values.
    void Init();
    // The import load: parses the document text and fills the raw items and all 22 lists in their
    // order. False on the first problem, with `error` naming the group or item; no partial result
    // is promised then. Records resolve links through `instance` (units against the resources read
    // just before), so import on the published store.
    bool LoadConfigs(std::string_view text, std::string& error);
    // The import load, then the asset: the 22 lists (the same list objects) and the game-wide
    // numbers of group "GAME_CONFIGS" (a name given twice takes its last value, a unit capped
    // twice its last cap).
    bool ImportConfig(std::string_view text, AppConfig& out, std::string& error);
    // The run-time load: empty lists, every record's Init, the asset's lists shared, the game-wide
    // numbers, then `callback`. The asset must outlive the store (the game keeps it for the run).
    void LoadConfigs(AppConfig& appConfig, const std::function<void()>& callback);

    // Walks the parsed document from "ROOT" into `_items` and `_groupsDictionary`.
    bool PopulateAllItems();
    bool PopulateAllResourceItems();
    // The booster packs and the three booster level lists.
    bool PopulateAllBoosterPackItems();
    bool PopulateAllSceneItems();
    // Player, unit and boss levels.
    bool PopulateAllLevelItems();
    bool PopulateAllMissionItems();
    bool PopulateAllTutorialItems();
    bool PopulateAllMarketItems();
    bool PopulateAllDailyRewards();
    bool PopulateAllLocalNotifications();
    bool PopulateAllDialogues();
    bool PopulateAllBossItems();
    bool PopulateAllLocationItems();
    bool PopulateAllProjectileItems();
    bool PopulateAllShopItems();
    bool PopulateAllCrateItems();
    bool PopulateAllOtherGamesItems();
    bool PopulateAllAchievementItems();

    // The raw items directly held by a group (all same-name groups merged), in walk order.
    std::vector<Data::ItemData> GetItemsByGroup(std::string_view groupName) const;

    // ---- Game-wide numbers

    // The named item of a group. For "GAME_CONFIGS" with an asset loaded, a fresh item built from
    // the asset at each call ("data"/"C"/"v", or "data"/"C"/"uc" for "MAX_UNITS_COUNTS");
    // otherwise the first raw item of that name in the group. Absent when none.
    std::optional<Data::ItemData> GetItemByName(std::string_view groupName, std::string_view itemName) const;
    // Fills the numbers below and `maxCounts` from the "GAME_CONFIGS" items.
    void InitGameConfigs();
    // The cap of a unit on the battlefield for each side; a unit without an entry has 999.
    int GetMaxCount(int unitId) const;

    // ---- Lookups by id: the first record with the id, or null.

    const Data::ResourceItemData* GetResourceItem(int itemId) const;
    const Data::SceneItemData* GetSceneItemById(int itemId) const;
    const Data::UnitLevelItemData* GetUnitLevelItemById(int itemId) const;
    const Data::MissionItemData* GetMissionItemFromId(int itemId) const;
    const Data::BossItemData* GetBossItem(int bossId) const;
    const Data::LocationItemData* GetLocationItem(int locationId) const;
    const Data::BoosterPackItemData* GetBoosterPackItem(int itemId) const;
    const Data::MarketItemData* GetMarketItem(int itemId) const;
    const Data::ShopItemData* GetShopItem(int itemId) const;
    const Data::CrateItemData* GetCrateItem(int itemId) const;
    const Data::OtherGamesItemData* GetOtherGameItem(int itemId) const;
    const Data::ProjectileItemData* GetProjectileItem(int projectileId) const;
    const Data::DialoguesData* GetDialogueItem(int itemId) const;
    const Data::DailyRewardItemData* GetDailyRewardItem(int itemId) const;
    const Data::LocalNotificationData* GetLocalNotificationItem(int itemId) const;

    // ---- Lookups by another key

    // The first tutorial aimed at the campaign mission, or null.
    const Data::TutorialItemData* GetTutorialItem(int mission) const;
    // The first location record of the type in list order, or null.
    const Data::LocationItemData* GetLocationItemFromLocationType(Data::LocationType locationType) const;
    // The record of the location id named like the type (LOCATION_1 445, GALLIPOLI 448, SOMME 449).
    const Data::LocationItemData* GetLocationItem(Data::LocationType locationType) const;
    // The type of the first location in list order whose mission span holds the mission; LOCATION_1
    // when none does.
    Data::LocationType GetLocationTypeFromMission(int mission) const;
    // The same test over the locations 445, 448, 449 in that order (a missing one is skipped).
    Data::LocationType GetLocationType(int campaign) const;

    // ---- Levels, 1-based: level L is element L-1.

    // Null (logged once) outside 1 to the number of levels; callers should not ask for one.
    const Data::PlayerLevelItemData* GetPlayerLevelItem(int level) const;
    const Data::UnitLevelItemData* GetUnitLevelItem(int level) const;
    // Null from the last level up: only levels below the number of boss levels are answered.
    const Data::UnitLevelItemData* GetBossLevelItem(int level) const;
    // Null above the number of levels.
    const Data::BoosterLevelItemData* GetBooster2XAttackLevelItem(int level) const;
    const Data::BoosterLevelItemData* GetBooster2xProductionLevelItem(int level) const;
    const Data::BoosterLevelItemData* GetBoosterShieldLevelItem(int level) const;

    // ---- Missions

    // The campaign mission record named "CAMPAIGN_<n>" (a leading 0 up to 9), or "CUSTOM_CAMPAIGN"
    // for 692; the last record of that name wins; null when none.
    const Data::MissionItemData* GetMissionItem(int mission) const;
    // The campaign name a mission number is looked up by.
    static std::string CampaignMissionName(int mission);
    // The mission whose id is the boss's linked mission; null when either is missing.
    const Data::MissionItemData* GetLinkedMissionItemFromBossId(int bossId) const;

    // ---- Unit lists and rank

    // Roster 159 in slot order, then roster 645.
    std::vector<int> GetAllUnitsList() const;
    // The opponent roster 265 in the order its entries were read (not by slot).
    std::vector<int> GetNPCList() const;
    // The daily reward ids of list 544 in slot order.
    std::vector<int> GetSevenDaysRewards() const;
    // The highest rank (1-based) whose experience requirement is reached, ties to the higher rank;
    // 1 below the first requirement.
    int GetPlayerRankFromXP(int xp) const;

    // ---- Lookups on the player's progress (ItemsProgressLookups.cpp)

    // Not a campaign mission: nothing. A missing record: an empty map. The first-win rewards while
    // the mission's location wins are below it, else the replay rewards; above mission 150 the
    // counts divided by 1 + rewardsMultiplier, rounded up.
    std::optional<Data::OrderedIntMap> GetRewardsFromMission(int mission,
                                                             Data::MissionType missionType) const;
    // The record's gifts until the mission is first won; null after, or without a record.
    const Data::OrderedIntMap* GetGiftsFromMission(int mission) const;
    // Rosters 159 then 645 in slot order, keeping units that are not locked.
    std::vector<int> GetUnlockedUnits() const;
    // The same rosters, keeping units whose opponent unlock rank the player's rank reaches.
    std::vector<int> GetUnlockedNPCUnits() const;
    // Unlocked units (not the gas mask) below the top level whose next level's rank is reached.
    std::vector<int> GetUpgradeAvailableUnits() const;

    // ---- Whole lists (the shared lists themselves)

    const std::vector<Data::SceneItemData>& GetAllSceneItems() const { return *_sceneItems; }
    const std::vector<Data::PlayerLevelItemData>& GetAllPlayerLevelItems() const {
        return *_playerLevelItems;
    }
    const std::vector<Data::UnitLevelItemData>& GetUnitLevels() const { return *_unitLevelItems; }
    const std::vector<Data::UnitLevelItemData>& GetBossLevels() const { return *_bossLevelItems; }
    const std::vector<Data::MissionItemData>& GetAllMissionItems() const { return *_missionItems; }
    const std::vector<Data::BoosterPackItemData>& GetAllBoosterPackItems() const {
        return *_boosterPackItems;
    }
    const std::vector<Data::BoosterLevelItemData>& GetBooster2XAttackLevels() const {
        return *_booster2xAttackLevelItems;
    }
    const std::vector<Data::BoosterLevelItemData>& GetBooster2xProductionLevels() const {
        return *_booster2xProductionLevelItems;
    }
    const std::vector<Data::BoosterLevelItemData>& GetBoosterShieldLevels() const {
        return *_boosterShieldLevelItems;
    }
    const std::vector<Data::ResourceItemData>& GetAllResourceItems() const { return *_resourceItems; }
    const std::vector<Data::TutorialItemData>& GetAllTutorialItems() const { return *_tutorialItems; }
    const std::vector<Data::MarketItemData>& GetAllMarketItems() const { return *_marketItems; }
    const std::vector<Data::ShopItemData>& GetAllShopItems() const { return *_shopItems; }
    const std::vector<Data::AchievementItemData>& GetAllAchievementItems() const {
        return *_achievementItems;
    }
    const std::vector<Data::CrateItemData>& GetAllCrateItems() const { return *_crateItems; }
    const std::vector<Data::OtherGamesItemData>& GetAllOthersGameItems() const { return *_otherGamesItems; }
    const std::vector<Data::BossItemData>& GetAllBossItems() const { return *_bossItems; }
    const std::vector<Data::LocationItemData>& GetAllLocationItems() const { return *_locationItems; }
    const std::vector<Data::ProjectileItemData>& GetAllProjectileItems() const { return *_projectileItems; }
    const std::vector<Data::DialoguesData>& GetAllDialogueItems() const { return *_dialoguesItems; }
    const std::vector<Data::DailyRewardItemData>& GetAllDailyRewards() const { return *_dailyRewardItems; }
    const std::vector<Data::LocalNotificationData>& GetAllLocalNotificationItems() const {
        return *_localNotificationItems;
    }

    // The campaign layout text, one line per mission; absent until loaded.
    const std::optional<std::string>& GetMissionConfig() const { return _missionConfig; }

    // ---- Start-up routines, run on the routine host (defined in ItemsStartup.cpp)

    // The promotion preload: 1 s after creation, the promotion settings are read and each image is
    // asked of the image loader; the ones that load land in `preloadedImages`.
    engine::Routine _Init();
    // Reads "missionconfig.txt" of the shipped files at once, then pauses briefly.
    engine::Routine _LoadMissionConfigs();
    // The synchronous read of the layout text; a missing file leaves it absent.
    void _ReadMissionConfig();

    std::string promoAppLink;
    // Promotion image links separated by ",".
    std::string promoAppImges;
    std::string promoDescription;
    // The promotion images that loaded, in completion order; absent until the first one.
    std::optional<std::vector<std::shared_ptr<const engine::Texture>>> preloadedImages;

    // ---- Game-wide numbers

    int troopsSlots = 9;
    int coldWarMissionsCount = 30;
    int moneyBonusThresholdLimit = 0;
    int missionCost = 0;
    int configHashKey = 0;
    int missionsCount = 0;
    // Unit id to its cap.
    std::map<int, int> maxCounts;

    // ---- Import state (empty after the run-time load)

    engine::json::Value _config;
    // Group name to the names of its subgroups in walk order; same-name groups share one entry.
    std::map<std::string, std::vector<std::string>, std::less<>> _groupsDictionary;
    // Every item of the tree in pre-order.
    std::vector<Data::ItemData> _items;

    std::optional<std::string> _missionConfig;

    // ---- The record lists, shared with the configuration asset

    RecordList<Data::ResourceItemData> _resourceItems = NewRecordList<Data::ResourceItemData>();
    RecordList<Data::BoosterPackItemData> _boosterPackItems = NewRecordList<Data::BoosterPackItemData>();
    RecordList<Data::BoosterLevelItemData> _booster2xAttackLevelItems =
        NewRecordList<Data::BoosterLevelItemData>();
    RecordList<Data::BoosterLevelItemData> _booster2xProductionLevelItems =
        NewRecordList<Data::BoosterLevelItemData>();
    RecordList<Data::BoosterLevelItemData> _boosterShieldLevelItems =
        NewRecordList<Data::BoosterLevelItemData>();
    RecordList<Data::SceneItemData> _sceneItems = NewRecordList<Data::SceneItemData>();
    RecordList<Data::PlayerLevelItemData> _playerLevelItems = NewRecordList<Data::PlayerLevelItemData>();
    RecordList<Data::UnitLevelItemData> _unitLevelItems = NewRecordList<Data::UnitLevelItemData>();
    RecordList<Data::UnitLevelItemData> _bossLevelItems = NewRecordList<Data::UnitLevelItemData>();
    RecordList<Data::MissionItemData> _missionItems = NewRecordList<Data::MissionItemData>();
    RecordList<Data::TutorialItemData> _tutorialItems = NewRecordList<Data::TutorialItemData>();
    RecordList<Data::MarketItemData> _marketItems = NewRecordList<Data::MarketItemData>();
    RecordList<Data::DailyRewardItemData> _dailyRewardItems = NewRecordList<Data::DailyRewardItemData>();
    RecordList<Data::LocalNotificationData> _localNotificationItems =
        NewRecordList<Data::LocalNotificationData>();
    RecordList<Data::DialoguesData> _dialoguesItems = NewRecordList<Data::DialoguesData>();
    RecordList<Data::BossItemData> _bossItems = NewRecordList<Data::BossItemData>();
    RecordList<Data::LocationItemData> _locationItems = NewRecordList<Data::LocationItemData>();
    RecordList<Data::ProjectileItemData> _projectileItems = NewRecordList<Data::ProjectileItemData>();
    RecordList<Data::ShopItemData> _shopItems = NewRecordList<Data::ShopItemData>();
    RecordList<Data::CrateItemData> _crateItems = NewRecordList<Data::CrateItemData>();
    RecordList<Data::OtherGamesItemData> _otherGamesItems = NewRecordList<Data::OtherGamesItemData>();
    RecordList<Data::AchievementItemData> _achievementItems = NewRecordList<Data::AchievementItemData>();

private:
    // The tree walk: the group under `name` in `groups`, its items, then its subgroups.
    bool _TraverseReccursivelyThroughGroupForPopulateItems(const engine::json::Value& groups,
                                                           const std::string& name);
    // The population traversal of one list from one group: the group's direct items, then each
    // child group's subtree, so a group met in two places gives its records twice. A child that
    // is one of its own ancestors (a group holding a group of its own name) is not walked again,
    // which is the only way the merged child lists can loop.
    template <class T>
    bool _TraverseReccursivelyThroughGroupForPopulate(std::vector<T>& list, const std::string& parentGroup);
    // The walk behind every population traversal: `visit` gets each raw item of the subtree in
    // order and stops the walk by returning false.
    template <class Visit>
    bool _TraverseReccursivelyThroughGroup(const std::string& group, std::vector<std::string>& ancestors,
                                           Visit& visit) const;
    template <class T>
    bool _PopulateFromTopGroup(RecordList<T>& list, const char* topGroup);
    bool _Fail(std::string message);
    // The asset-built item of "GAME_CONFIGS".
    std::optional<Data::ItemData> _GameConfigItem(std::string_view itemName) const;
    // The asset's game-wide numbers and unit caps from the document's "GAME_CONFIGS".
    void _FillGameConfigs(AppConfig& out);
    void _FillUnitCaps(const Data::ItemData& raw, const std::string& where, AppConfig& out);

    // The asset of the run-time load; null before it.
    const AppConfig* _configObject = nullptr;
    std::string _importError;
    mutable bool _playerLevelMissLogged = false;
    mutable bool _unitLevelMissLogged = false;
};
