#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/CampaignRecords.h"
#include "data/Enums.h"
#include "data/LevelRecords.h"
#include "data/MissionItemData.h"
#include "data/ResourceItemData.h"
#include "data/SceneItemData.h"
#include "data/ShopRecords.h"

// The configuration lookups and progress values the battle reads, gathered in one place.
namespace BattleData {

const Data::SceneItemData* GetSceneItem(int itemId);
// The campaign mission record by number (692: the custom battle's).
const Data::MissionItemData* GetMissionItem(int mission);
const Data::MissionItemData* GetLinkedMissionItemFromBossId(int bossId);
const Data::BossItemData* GetBossItem(int bossId);
const Data::ProjectileItemData* GetProjectileItem(int projectileId);
Data::LocationType GetLocationType(int campaign);
Data::LocationType GetLocationTypeFromMission(int mission);
// The campaign layout text ("missionconfig.txt").
std::string GetMissionConfig();
// The ids of an ordered list, empty when the list is missing.
std::vector<int> GetMarketItems(int listId);
std::optional<std::map<int, int>> GetRewardsFromMission(int mission, Data::MissionType missionType);
std::optional<std::map<int, int>> GetGiftsFromMission(int mission);

std::vector<int> GetDeck();
int GetWins(Data::LocationType location);
void SetWins(Data::LocationType location, int wins);
int GetLocation1Wins();
int GetCurrentCampaignDefeatCount();
void SetCurrentCampaignDefeatCount(int count);
bool IsTutorialPlayed(int tutorialId);
int GetItemLevel(int itemId);
int GetBossItemFromUnit(int unitId);

// A unit's level stats (the level tables of the configuration).
enum class LevelStat { DAMAGE, HEALTH, RANGE };
float GetLevelItemValue(const Data::SceneItemData& item, int level, bool isBoss, LevelStat stat);
// The unit-level record of that id (not a level number); null when none.
const Data::UnitLevelItemData* GetUnitLevelItemById(int itemId);
// Economy: records and store values behind the battle's payments.
const Data::ResourceItemData* GetResourceItem(int itemId);
const Data::BoosterPackItemData* GetBoosterPackItem(int itemId);
// 1-based level lookups; null past the table.
const Data::UnitLevelItemData* GetUnitLevelItem(int level);
int GetUnitLevelCount();
// The level table of booster 106, 107 or 108; null for any other booster or past the table.
const Data::BoosterLevelItemData* GetBoosterLevelItem(int boosterId, int level);
int GetMoneyBonusThresholdLimit();
std::vector<int> GetUnlockedNPCUnits();
bool IsItemLocked(int itemId);
int GetCoinCount();
void SetCoinCount(int count);
int GetCashCount();
void SetCashCount(int count);
int GetFuelCount();
void SetFuelCount(int count);
int GetBoosterCount(int itemId);
void UseBooster(int itemId);
void HireTroop(int itemId);
void SetItemLevel(int itemId, int level);
int GetBoosterLevel(int itemId);
void SetBoosterLevel(int itemId, int level);
void StartFuelProduction(int elapsedSeconds);
int GetFuelProductionTime();

}  // namespace BattleData
