#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/CampaignRecords.h"
#include "data/Enums.h"
#include "data/LevelRecords.h"
#include "data/MissionItemData.h"
#include "data/SceneItemData.h"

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

}  // namespace BattleData
