/*
 * Forwards the battle's questions and writes to the configuration in Items, to the saved progress
 * in LocalStore2, or to the Utils helpers, and keeps no state of its own. Where it goes to Items
 * or LocalStore2 directly, it first tests the instance: without one a read gives a neutral answer
 * (null, empty, zero, false or the first location) and a write is dropped silently. Calls that go
 * through Utils are passed on with no test here. A caller therefore cannot tell from a neutral
 * answer alone whether the source was absent or really held that value.
 */
#include "battle/BattleData.h"

#include "data/Config.h"
#include "data/Items.h"
#include "progress/LocalStore2.h"
#include "progress/UtilsStore.h"

namespace BattleData {

namespace {

// A null source stays nullopt, which callers can tell apart from an empty map. Since out[id]
// starts at 0, counts under a repeated id add up: 7 with 2 and 7 with 3 give 7 with 5. The result
// is sorted by id, so the source's own order is lost.
std::optional<std::map<int, int>> ToMap(const Data::OrderedIntMap* map) {
    if (map == nullptr) return std::nullopt;
    std::map<int, int> out;
    for (const auto& [id, count] : *map)
        out[id] += count;
    return out;
}

}  // namespace

// Null whenever there is no Items instance, so a caller must test the pointer before reading the
// record. The other record lookups below follow the same rule.
const Data::SceneItemData* GetSceneItem(int itemId) {
    return Items::instance != nullptr ? Items::instance->GetSceneItemById(itemId) : nullptr;
}

const Data::MissionItemData* GetMissionItem(int mission) {
    return Items::instance != nullptr ? Items::instance->GetMissionItem(mission) : nullptr;
}

const Data::MissionItemData* GetLinkedMissionItemFromBossId(int bossId) {
    return Items::instance != nullptr ? Items::instance->GetLinkedMissionItemFromBossId(bossId) : nullptr;
}

const Data::BossItemData* GetBossItem(int bossId) {
    return Items::instance != nullptr ? Items::instance->GetBossItem(bossId) : nullptr;
}

const Data::ProjectileItemData* GetProjectileItem(int projectileId) {
    return Items::instance != nullptr ? Items::instance->GetProjectileItem(projectileId) : nullptr;
}

// The fallback is a real location, so a caller cannot use it to detect that the configuration is
// absent.
Data::LocationType GetLocationType(int campaign) {
    return Items::instance != nullptr ? Items::instance->GetLocationType(campaign)
                                      : Data::LocationType::LOCATION_1;
}

Data::LocationType GetLocationTypeFromMission(int mission) {
    return Items::instance != nullptr ? Items::instance->GetLocationTypeFromMission(mission)
                                      : Data::LocationType::LOCATION_1;
}

std::string GetMissionConfig() {
    // Both tests must come before the dereference below: the instance may exist while its optional
    // text is still unset, and reading an empty optional is undefined.
    if (Items::instance == nullptr || !Items::instance->GetMissionConfig().has_value()) return {};
    return *Items::instance->GetMissionConfig();
}

std::vector<int> GetMarketItems(int listId) {
    if (Items::instance == nullptr) return {};
    const Data::MarketItemData* list = Items::instance->GetMarketItem(listId);
    return list != nullptr ? list->GetItems() : std::vector<int>{};
}

std::optional<std::map<int, int>> GetRewardsFromMission(int mission, Data::MissionType missionType) {
    if (Items::instance == nullptr) return std::nullopt;
    const auto rewards = Items::instance->GetRewardsFromMission(mission, missionType);
    // ToMap takes a pointer, so the address of the held value is passed, and only after the test
    // that there is one. The returned map is a separate copy.
    return rewards ? ToMap(&*rewards) : std::nullopt;
}

std::optional<std::map<int, int>> GetGiftsFromMission(int mission) {
    if (Items::instance == nullptr) return std::nullopt;
    // Needs no test of its own, because ToMap turns a null pointer into nullopt.
    return ToMap(Items::instance->GetGiftsFromMission(mission));
}

std::vector<int> GetDeck() {
    return Utils::GetDeck();
}
int GetWins(Data::LocationType location) {
    return Utils::GetWins(location);
}
void SetWins(Data::LocationType location, int wins) {
    Utils::SetWins(location, wins);
}
int GetLocation1Wins() {
    return Utils::GetLocation1Wins();
}

int GetCurrentCampaignDefeatCount() {
    return LocalStore2::instance != nullptr ? LocalStore2::instance->GetCurrentCampaignDefeatCount() : 0;
}

void SetCurrentCampaignDefeatCount(int count) {
    if (LocalStore2::instance != nullptr) LocalStore2::instance->SetCurrentCampaignDefeatCount(count);
}

bool IsTutorialPlayed(int tutorialId) {
    // Development builds count each tutorial as played before the store is asked. Otherwise a
    // missing store means not played.
    if (__Config::IsDevelopment()) return true;
    return LocalStore2::instance != nullptr && LocalStore2::instance->IsTutorialPlayed(tutorialId);
}

int GetItemLevel(int itemId) {
    return Utils::GetItemLevel(itemId);
}
int GetBossItemFromUnit(int unitId) {
    return Utils::GetBossItemFromUnit(unitId);
}

float GetLevelItemValue(const Data::SceneItemData& item, int level, bool isBoss, LevelStat stat) {
    using Type = Data::LevelStatType;
    // Translates the battle's own enum into the data layer's. RANGE is the fall-through case, so a
    // stat added to LevelStat would be read as RANGE until it gets a branch here.
    const Type type = stat == LevelStat::DAMAGE   ? Type::DAMAGE
                      : stat == LevelStat::HEALTH ? Type::HEALTH
                                                  : Type::RANGE;
    return Utils::GetLevelItemValue(item, level, isBoss, type);
}

const Data::UnitLevelItemData* GetUnitLevelItemById(int itemId) {
    return Items::instance != nullptr ? Items::instance->GetUnitLevelItemById(itemId) : nullptr;
}

const Data::ResourceItemData* GetResourceItem(int itemId) {
    return Items::instance != nullptr ? Items::instance->GetResourceItem(itemId) : nullptr;
}

const Data::BoosterPackItemData* GetBoosterPackItem(int itemId) {
    return Items::instance != nullptr ? Items::instance->GetBoosterPackItem(itemId) : nullptr;
}

const Data::UnitLevelItemData* GetUnitLevelItem(int level) {
    return Items::instance != nullptr ? Items::instance->GetUnitLevelItem(level) : nullptr;
}

int GetUnitLevelCount() {
    // Levels count from 1, so this number is also the highest level that GetUnitLevelItem can
    // find; 0 means there are no levels.
    return Items::instance != nullptr ? static_cast<int>(Items::instance->GetUnitLevels().size()) : 0;
}

const Data::BoosterLevelItemData* GetBoosterLevelItem(int boosterId, int level) {
    if (Items::instance == nullptr) return nullptr;
    // The id may be any integer: one that matches none of the three boosters falls to the default
    // and gives null. The level goes on unchanged, so its range is left to the table lookup.
    switch (static_cast<Data::BoosterPackItemIDs>(boosterId)) {
        case Data::BoosterPackItemIDs::PRODUCTION_2X:
            return Items::instance->GetBooster2xProductionLevelItem(level);
        case Data::BoosterPackItemIDs::SHIELD:
            return Items::instance->GetBoosterShieldLevelItem(level);
        case Data::BoosterPackItemIDs::ATTACK_2X:
            return Items::instance->GetBooster2XAttackLevelItem(level);
        default:
            return nullptr;
    }
}

int GetMoneyBonusThresholdLimit() {
    return Items::instance != nullptr ? Items::instance->moneyBonusThresholdLimit : 0;
}

std::vector<int> GetUnlockedNPCUnits() {
    return Items::instance != nullptr ? Items::instance->GetUnlockedNPCUnits() : std::vector<int>{};
}

bool IsItemLocked(int itemId) {
    return Utils::IsItemLocked(itemId);
}
int GetCoinCount() {
    return Utils::GetCoinCount();
}
void SetCoinCount(int count) {
    Utils::SetCoinCount(count);
}
int GetCashCount() {
    return Utils::GetCashCount();
}
void SetCashCount(int count) {
    Utils::SetCashCount(count);
}
int GetFuelCount() {
    return Utils::GetFuelCount();
}
void SetFuelCount(int count) {
    Utils::SetFuelCount(count);
}
int GetBoosterCount(int itemId) {
    return Utils::GetBoosterCount(itemId);
}

void UseBooster(int itemId) {
    // Returns nothing, so a caller gets no sign when the store is absent and the booster was not
    // used up.
    if (LocalStore2::instance != nullptr) LocalStore2::instance->UseBooster(itemId);
}

void HireTroop(int itemId) {
    if (LocalStore2::instance != nullptr) LocalStore2::instance->HireTroop(itemId, true);
}

void SetItemLevel(int itemId, int level) {
    if (LocalStore2::instance != nullptr) LocalStore2::instance->SetItemLevel(itemId, level);
}

int GetBoosterLevel(int itemId) {
    // The fallback of 0 lies below the first level, since levels count from 1.
    return LocalStore2::instance != nullptr ? LocalStore2::instance->GetBoosterLevel(itemId) : 0;
}

void SetBoosterLevel(int itemId, int level) {
    if (LocalStore2::instance != nullptr) LocalStore2::instance->SetBoosterLevel(itemId, level);
}

void StartFuelProduction(int elapsedSeconds) {
    if (LocalStore2::instance != nullptr) LocalStore2::instance->StartFuelProduction(elapsedSeconds);
}

int GetFuelProductionTime() {
    return LocalStore2::instance != nullptr ? LocalStore2::instance->GetFuelProductionTime() : 0;
}

}  // namespace BattleData
