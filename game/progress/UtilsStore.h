#pragma once

#include <string>
#include <vector>

#include "data/Enums.h"
#include "data/SceneItemData.h"

// The store front end: every progress read and change of the game goes through here, to the live
// store (LocalStore2) or, in a build without it, to the legacy store (LocalStore). The choice is
// made once from __Config::usesLocalStore2. With no store created yet, reads give 0, false or an
// empty list and changes do nothing.
namespace Utils {

int GetLocation1Wins();
int GetWins(Data::LocationType locationType);
void SetWins(Data::LocationType locationType, int wins);
int GetCurrentRank();
int GetXP();
void SetXP(int xp);
int GetCoinCount();
void SetCoinCount(int coinCount);
int GetCashCount();
void SetCashCount(int cashCount);
int GetFuelCount();
void SetFuelCount(int fuelCount);
int GetItemLevel(int itemId);
bool IsTroopHired(int itemId);
bool IsTroopUnlocked(int itemId);
std::vector<int> GetDeck();
bool AddToDeck(int itemId);
bool RemoveFromDeck(int itemId);
void FinishAchievement(int id);
void MarkTutorialAsPlayed(int tutorialId);
bool IsPreregisterDone();
bool IsLocationUnlocked(int locationId);
bool IsGallipoliUnlocked();
bool IsSommeUnlocked();
bool GetDataBool(const std::string& key, bool def);
int GetDataInt(const std::string& key, int def);
void SetData(const std::string& key, int value);
void SetData(const std::string& key, bool value);
// Counts of the counted boosters and the sandbox flag, for the HUD and the custom battle window.
int GetBoosterCount(int itemId);
bool IsSandboxModeUnlocked();

// Whether `itemId` is locked for the player: by the highest first-location win for a vehicle, by
// rank otherwise, with the unlock flags of a few units. A unit without a record is locked (logged).
bool IsItemLocked(int itemId);
// A unit's stat at `level`: min + (max - min) / n x level (a boss: level - 1), n the number of
// unit (boss) level records. With no level records the minimum.
float GetLevelItemValue(const Data::SceneItemData& sceneItemData, int level, bool isBossItem,
                        Data::LevelStatType type);
// The first boss of list 223 whose record links `unitId`; -1 when none.
int GetBossItemFromUnit(int unitId);
// Whether the player's rank reaches the boss's unlock rank for the first boss level. A missing
// boss or level record keeps it locked (logged).
bool IsBossUnlocked(int bossId);

// Tests only: runs the front end on the live store (true) or the legacy store (false).
void _SelectStoreForTests(bool usesLocalStore2);
bool _UsesLocalStore2();

}  // namespace Utils
