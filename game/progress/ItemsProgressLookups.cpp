// The lookups of the configuration store that depend on the player's progress.
#include <cmath>

#include "data/Config.h"
#include "data/ItemIds.h"
#include "data/Items.h"
#include "data/Truncate.h"
#include "engine/log/Log.h"
#include "progress/UtilsStore.h"

namespace {

// Roster 159 in slot order, then roster 645.
std::vector<int> PlayerRosters(const Items& items) {
    std::vector<int> ids;
    for (int listId : {Data::Ids::GROUND_ROSTER, Data::Ids::AIR_ROSTER}) {
        const Data::MarketItemData* list = items.GetMarketItem(listId);
        if (list == nullptr) {
            engine::Log::Error("No unit list " + std::to_string(listId) + " in the configuration");
            // A missing list is skipped, so the other roster's units are still returned.
            continue;
        }
        for (int id : list->GetItems())
            ids.push_back(id);
    }
    return ids;
}

}  // namespace

std::optional<Data::OrderedIntMap> Items::GetRewardsFromMission(int mission,
                                                                Data::MissionType missionType) const {
    // No value means the mission type has no rewards here, while a campaign mission without a
    // record gives an empty map.
    if (missionType != Data::MissionType::CAMPAIGN) return std::nullopt;
    const Data::MissionItemData* record = GetMissionItem(mission);
    const int wins = Utils::GetWins(GetLocationType(mission));
    if (record == nullptr) return Data::OrderedIntMap();
    // Mission 5 pays its first-time rewards while the location has fewer than 5 wins, and the
    // sub-rewards from then on.
    const Data::OrderedIntMap& chosen = wins < mission ? record->rewards : record->subRewards;
    if (mission <= 150) return chosen;
    // Counts above mission 150 were scaled up on import; pay about what the document says.
    Data::OrderedIntMap scaled;
    for (const auto& [id, count] : chosen)
        scaled.Add(id, Data::CeilToInt(static_cast<float>(count) / (1.0f + __Config::rewardsMultiplier)));
    return scaled;
}

const Data::OrderedIntMap* Items::GetGiftsFromMission(int mission) const {
    const Data::MissionItemData* record = GetMissionItem(mission);
    if (record == nullptr) return nullptr;
    // Gifts come only before the mission is won, so a replay gets null, just as a mission without
    // a record does. The returned pointer refers into the record, which keeps ownership.
    if (Utils::GetWins(GetLocationType(mission)) >= mission) return nullptr;
    return &record->gifts;
}

std::vector<int> Items::GetUnlockedUnits() const {
    std::vector<int> unlocked;
    for (int id : PlayerRosters(*this))
        if (!Utils::IsItemLocked(id)) unlocked.push_back(id);
    return unlocked;
}

std::vector<int> Items::GetUnlockedNPCUnits() const {
    std::vector<int> unlocked;
    // Unlike GetUnlockedUnits, this compares each record's own NPC rank with the player's current
    // rank and does not ask whether the player has the unit unlocked.
    const int rank = Utils::GetCurrentRank();
    for (int id : PlayerRosters(*this)) {
        const Data::SceneItemData* record = GetSceneItemById(id);
        if (record == nullptr) {
            engine::Log::Warning("GetUnlockedNPCUnits: no unit record " + std::to_string(id));
            continue;
        }
        if (record->npcUnlockRank <= rank) unlocked.push_back(id);
    }
    return unlocked;
}

std::vector<int> Items::GetUpgradeAvailableUnits() const {
    std::vector<int> available;
    const int levelCount = static_cast<int>(GetUnitLevels().size());
    const int rank = Utils::GetCurrentRank();
    for (int id : GetAllUnitsList()) {
        if (id == static_cast<int>(Data::SceneItemIDs::MASK) || Utils::IsItemLocked(id)) continue;
        const int level = Utils::GetItemLevel(id);
        // A unit at the last level has nothing to move up to: with 10 levels, level 9 can still
        // rise and level 10 cannot.
        if (level >= levelCount || level < 0) continue;
        const Data::UnitLevelItemData* next = GetUnitLevelItem(level + 1);
        // The rank is checked against the next level's record, not the current one; without such a
        // record the unit is left out.
        if (next != nullptr && rank >= next->unlockRank) available.push_back(id);
    }
    return available;
}
