/*
 * Routes progress reads and changes to one of two stores and adds the unlock and level rules built
 * on them. Live and Legacy turn the selection flag into a pointer, at most one of which is
 * non-null, and Forward and Do run the matching lambda on it. The rules in the second half combine
 * those reads with the records in Items, so they work the same way on either store. Nothing is
 * cached here, so an answer follows the store's present state.
 */
#include "progress/UtilsStore.h"

#include "data/Config.h"
#include "data/ItemIds.h"
#include "data/Items.h"
#include "engine/log/Log.h"
#include "progress/LocalStore.h"
#include "progress/LocalStore2.h"

namespace Utils {

namespace {

// Chosen once; tests may switch it.
bool usesLocalStore2 = __Config::usesLocalStore2;

// Null when the other store is selected and also when this one is not created yet. Either way
// there is no fallback to the store that was not chosen, so progress from the two never mixes.
LocalStore2* Live() {
    return usesLocalStore2 ? LocalStore2::instance : nullptr;
}
LocalStore* Legacy() {
    return usesLocalStore2 ? nullptr : LocalStore::instance;
}

// Runs `live` or `legacy` on the selected store; `def` when it does not exist.
template <class R, class L, class G>
R Forward(R def, L live, G legacy) {
    // R is deduced from `def` alone, and what the lambdas return is converted to it. The type of
    // the default therefore fixes the result type, which is why GetDeck passes an explicit empty
    // vector.
    if (LocalStore2* s = Live()) return live(*s);
    if (LocalStore* s = Legacy()) return legacy(*s);
    return def;
}

// The counterpart of Forward for changes. With no store the change is dropped without a log line,
// so a caller cannot tell from here that it was lost.
template <class L, class G>
void Do(L live, G legacy) {
    if (LocalStore2* s = Live())
        live(*s);
    else if (LocalStore* s = Legacy())
        legacy(*s);
}

}  // namespace

// Switches only the selection; neither store is created and no progress is carried over.
void _SelectStoreForTests(bool live) {
    usesLocalStore2 = live;
}
bool _UsesLocalStore2() {
    return usesLocalStore2;
}

int GetLocation1Wins() {
    return GetWins(Data::LocationType::LOCATION_1);
}

int GetWins(Data::LocationType t) {
    return Forward(
        0, [&](LocalStore2& s) { return s.GetWins(t); }, [&](LocalStore& s) { return s.GetWins(t); });
}
void SetWins(Data::LocationType t, int wins) {
    Do([&](LocalStore2& s) { s.SetWins(t, wins); }, [&](LocalStore& s) { s.SetWins(t, wins); });
}
int GetCurrentRank() {
    return Forward(
        0, [](LocalStore2& s) { return s.GetCurrentRank(); },
        [](LocalStore& s) { return s.GetCurrentRank(); });
}
int GetXP() {
    // The live store's plain values are read straight from storeData, while changes go through its
    // setters. Keep to the setters when adding a change here, so that the store takes part in it.
    return Forward(
        0, [](LocalStore2& s) { return s.storeData.xp; }, [](LocalStore& s) { return s.GetXP(); });
}
void SetXP(int v) {
    Do([&](LocalStore2& s) { s.SetXPCount(v); }, [&](LocalStore& s) { s.SetXP(v); });
}
int GetCoinCount() {
    return Forward(
        0, [](LocalStore2& s) { return s.storeData.coinCount; },
        [](LocalStore& s) { return s.GetCoinCount(); });
}
void SetCoinCount(int v) {
    Do([&](LocalStore2& s) { s.SetCoinCount(v); }, [&](LocalStore& s) { s.SetCoinCount(v); });
}
int GetCashCount() {
    return Forward(
        0, [](LocalStore2& s) { return s.storeData.cashCount; },
        [](LocalStore& s) { return s.GetCashCount(); });
}
void SetCashCount(int v) {
    Do([&](LocalStore2& s) { s.SetCashCount(v); }, [&](LocalStore& s) { s.SetCashCount(v); });
}
int GetFuelCount() {
    return Forward(
        0, [](LocalStore2& s) { return s.storeData.fuelCount; },
        [](LocalStore& s) { return s.GetFuelCount(); });
}
void SetFuelCount(int v) {
    Do([&](LocalStore2& s) { s.SetFuelCount(v); }, [&](LocalStore& s) { s.SetFuelCount(v); });
}
int GetItemLevel(int id) {
    return Forward(
        0, [&](LocalStore2& s) { return s.GetItemLevel(id); },
        [&](LocalStore& s) { return s.GetItemLevel(id); });
}
bool IsTroopHired(int id) {
    return Forward(
        false, [&](LocalStore2& s) { return s.IsTroopHired(id); },
        [&](LocalStore& s) { return s.IsTroopHired(id); });
}
bool IsTroopUnlocked(int id) {
    return Forward(
        false, [&](LocalStore2& s) { return s.IsTroopUnlocked(id); },
        [&](LocalStore& s) { return s.IsTroopUnlocked(id); });
}
std::vector<int> GetDeck() {
    return Forward(
        std::vector<int>{}, [](LocalStore2& s) { return s.GetDeck(); },
        [](LocalStore& s) { return s.GetDeck(); });
}
// False is also the answer when no store exists, so it does not by itself say that the store
// turned the unit down.
bool AddToDeck(int id) {
    return Forward(
        false, [&](LocalStore2& s) { return s.AddToDeck(id); },
        [&](LocalStore& s) { return s.AddToDeck(id); });
}
bool RemoveFromDeck(int id) {
    return Forward(
        false, [&](LocalStore2& s) { return s.RemoveFromDeck(id); },
        [&](LocalStore& s) { return s.RemoveFromDeck(id); });
}
void FinishAchievement(int id) {
    Do([&](LocalStore2& s) { s.FinishAchievement(id); }, [&](LocalStore& s) { s.FinishAchievement(id); });
}
void MarkTutorialAsPlayed(int id) {
    Do([&](LocalStore2& s) { s.MarkTutorialAsPlayed(id); },
       [&](LocalStore& s) { s.MarkTutorialAsPlayed(id); });
}
bool IsPreregisterDone() {
    return Forward(
        false, [](LocalStore2& s) { return s.storeData.isPreregisterDone; },
        [](LocalStore& s) { return s.isPreregisterDone; });
}
bool IsLocationUnlocked(int id) {
    // The default here is true, unlike the other yes-or-no reads: with no store a location counts
    // as unlocked.
    return Forward(
        true, [&](LocalStore2& s) { return s.IsLocationUnlocked(id); },
        [&](LocalStore& s) { return s.IsLocationUnlocked(id); });
}
// Fixed answer that consults no store, so it holds before one is created; the same goes for
// IsSommeUnlocked.
bool IsGallipoliUnlocked() {
    return true;
}
bool IsSommeUnlocked() {
    return true;
}
bool GetDataBool(const std::string& key, bool def) {
    // With no store the caller's own `def` comes back, just as it is handed to the store for its
    // lookup.
    return Forward(
        def, [&](LocalStore2& s) { return s.GetDataBool(key, def); },
        [&](LocalStore& s) { return s.GetDataBool(key, def); });
}
int GetDataInt(const std::string& key, int def) {
    return Forward(
        def, [&](LocalStore2& s) { return s.GetDataInt(key, def); },
        [&](LocalStore& s) { return s.GetDataInt(key, def); });
}
// The argument's type picks the overload: 1 is stored through the int version and true through the
// bool one. Use the read of the matching type for the same key.
void SetData(const std::string& key, int value) {
    Do([&](LocalStore2& s) { s.SetData(key, value); }, [&](LocalStore& s) { s.SetData(key, value); });
}
void SetData(const std::string& key, bool value) {
    Do([&](LocalStore2& s) { s.SetData(key, value); }, [&](LocalStore& s) { s.SetData(key, value); });
}
int GetBoosterCount(int id) {
    return Forward(
        0, [&](LocalStore2& s) { return s.GetBoosterCount(id); },
        [&](LocalStore& s) { return s.GetBoosterCount(id); });
}
bool IsSandboxModeUnlocked() {
    return Forward(
        false, [](LocalStore2& s) { return s.storeData.isSandboxModeUnlocked; },
        [](LocalStore&) { return false; });
}

// ---- rules --------------------------------------------------------------------------------

namespace {

// The unlock flag of a unit that may open before its rank; nothing for other units.
std::optional<bool> UnlockFlag(int itemId) {
    using Data::SceneItemIDs;
    if (LocalStore2* s = Live()) {
        const StoreData& d = s->storeData;
        // An id that matches no listed unit falls to the default, so any int may be passed in.
        switch (static_cast<SceneItemIDs>(itemId)) {
            case SceneItemIDs::PILLBOX:
                return d.isPillboxUnlocked;
            case SceneItemIDs::SPY_GIRL:
                return d.isSpyGirlUnlocked;
            case SceneItemIDs::COMMANDO:
                return d.isCommandoUnlocked;
            case SceneItemIDs::MORTAR_INFANTRY:
                return d.isMortarInfantryUnlocked;
            case SceneItemIDs::SMG_TROOPER:
                return d.isSMGTrooperUnlocked;
            case SceneItemIDs::TRENCH_SHOTGUN:
                return d.isTrenchShotgunUnlocked;
            default:
                return std::nullopt;
        }
    }
    if (LocalStore* s = Legacy()) {
        // The SMG trooper and the trench shotgun have no case here, so on the legacy store they
        // open by IsItemLocked's ordinary measure alone.
        switch (static_cast<SceneItemIDs>(itemId)) {
            case SceneItemIDs::PILLBOX:
                return s->isPillboxUnlocked;
            case SceneItemIDs::SPY_GIRL:
                return s->isSpyGirlUnlocked;
            case SceneItemIDs::COMMANDO:
                return s->isCommandoUnlocked;
            case SceneItemIDs::MORTAR_INFANTRY:
                return s->isMortarInfantryUnlocked;
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

// Reaching the threshold is enough, and a flag can only open a unit, never close one. With
// unlockRank 5, a rank of 5 opens it; a rank of 4 leaves it locked unless its unlock flag is set.
bool IsItemLocked(int itemId) {
    const Data::SceneItemData* record = Items::instance ? Items::instance->GetSceneItemById(itemId) : nullptr;
    if (record == nullptr) {
        engine::Log::Warning("IsItemLocked: no unit record " + std::to_string(itemId) + "; locked");
        return true;
    }
    // unlockRank is compared with two different scales: first-location wins for a vehicle, rank
    // for the rest. With no store both read as 0, so only a unit whose unlockRank is 0 or less is
    // open.
    const int measure = record->isVehicle ? GetLocation1Wins() : GetCurrentRank();
    if (measure >= record->unlockRank) return false;
    // A unit without a flag and a unit whose flag is off are treated alike here.
    return !UnlockFlag(itemId).value_or(false);
}

float GetLevelItemValue(const Data::SceneItemData& item, int level, bool isBossItem,
                        Data::LevelStatType type) {
    using Type = Data::LevelStatType;
    // These zeros stand for a stat type the switch does not handle, which gives 0 at any level.
    float min = 0.0f;
    float max = 0.0f;
    switch (type) {
        case Type::DAMAGE:
            min = static_cast<float>(item.hitPoints);
            max = static_cast<float>(item.hitPointsMax);
            break;
        case Type::HEALTH:
            min = static_cast<float>(item.healthPoints);
            max = static_cast<float>(item.healthPointsMax);
            break;
        case Type::RANGE:
            min = item.attackRange;
            max = item.attackRangeMax;
            break;
        case Type::SPEED:
            // Both ends are the same, so speed does not change with the level.
            min = item.speed;
            max = item.speed;
            break;
        default:
            break;
    }
    // Items::instance is tested first in the chain, so the level lists are not touched when it is
    // null.
    const std::size_t n = Items::instance == nullptr ? 0
                          : isBossItem               ? Items::instance->GetBossLevels().size()
                                                     : Items::instance->GetUnitLevels().size();
    // Leaving here also keeps the division below from dividing by zero.
    if (n == 0) {
        engine::Log::Warning("GetLevelItemValue: no level records; the lowest value is used");
        return min;
    }
    // A boss's level 1 is its starting point, so it takes no step; a unit takes its first step at
    // level 1.
    const float steps = static_cast<float>(isBossItem ? level - 1 : level);
    // With min 10, max 30 and 10 records a step is 2: a unit at level 5 gets 20, a boss at level 5
    // gets 18. The level is not clamped, so one above the record count goes past max.
    return min + (max - min) / static_cast<float>(n) * steps;
}

int GetBossItemFromUnit(int unitId) {
    if (Items::instance == nullptr) return -1;
    const Data::MarketItemData* list = Items::instance->GetMarketItem(Data::Ids::BOSS_LIST);
    if (list == nullptr) return -1;
    // The list's order decides when several bosses link the same unit. Ids without a boss record
    // are passed over instead of ending the search.
    for (int bossId : list->GetItems()) {
        const Data::BossItemData* boss = Items::instance->GetBossItem(bossId);
        if (boss != nullptr && boss->linkedUnit == unitId) return bossId;
    }
    return -1;
}

bool IsBossUnlocked(int bossId) {
    const Data::BossItemData* boss = Items::instance ? Items::instance->GetBossItem(bossId) : nullptr;
    // Level numbers start at 1 here. The record is needed for its itemId, the key under which
    // levelUnlocks holds the required rank.
    const Data::UnitLevelItemData* first = Items::instance ? Items::instance->GetBossLevelItem(1) : nullptr;
    if (boss == nullptr || first == nullptr) {
        engine::Log::Warning("IsBossUnlocked: no boss " + std::to_string(bossId) +
                             " or first boss level; locked");
        return false;
    }
    // Find gives a pointer, so an absent entry can be told from a required rank of 0, which would
    // open the boss to a new player.
    const int* rank = boss->levelUnlocks.Find(first->itemId);
    if (rank == nullptr) {
        engine::Log::Warning("IsBossUnlocked: boss " + std::to_string(bossId) +
                             " has no rank for the first level; locked");
        return false;
    }
    // Rank alone decides; unlike IsItemLocked, no unlock flag can open a boss early. With no store
    // the rank reads as 0.
    return GetCurrentRank() >= *rank;
}

}  // namespace Utils
