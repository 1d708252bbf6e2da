/*
 * Builds the progress of a player who has won the campaign up to a given mission by replaying
 * those wins on a reset store. Apply collects each mission's rewards, records the win and calls
 * Settle, which hires, rebuilds the deck and upgrades until a pass changes nothing. Collect and
 * Pay move the currencies, so rewards from one step can pay for the next. The arrivals map is
 * shared by the whole file: Settle fills it and ChooseDeck sorts by it, so the deck chosen depends
 * on the last Apply.
 */
#include "app/CampaignProgress.h"

#include <algorithm>
#include <map>

#include "data/Enums.h"
#include "data/ItemIds.h"
#include "data/Items.h"
#include "progress/LocalStore2.h"
#include "progress/UtilsStore.h"

namespace CampaignProgress {

namespace {

constexpr int kRifleman = static_cast<int>(Data::SceneItemIDs::SOLDIER);
constexpr int kGroundShare = 5;

// The campaign mission after which each unit was first unlocked, filled by Apply. Vehicles unlock
// by wins and other units by rank, so their unlock values cannot be compared; this order can.
std::map<int, int> arrivals;

void NoteArrivals(int mission) {
    // try_emplace keeps the first entry: a unit seen after mission 3 and again after mission 4
    // stays at 3.
    for (int id : Items::instance->GetUnlockedUnits())
        arrivals.try_emplace(id, mission);
}

bool IsBoosterPack(int id) {
    return id == 649 || id == 650 || id == 651 || id == 711;
}

// Coins, experience, cash and counted boosters go to the store; crates and the rest stay unopened.
void Collect(LocalStore2& store, const Data::OrderedIntMap& rewards) {
    for (const auto& [id, count] : rewards) {
        if (id == Data::Ids::COINS) {
            store.storeData.coinCount += count;
        } else if (id == Data::Ids::EXPERIENCE) {
            store.storeData.xp += count;
        } else if (id == Data::Ids::CASH) {
            store.storeData.cashCount += count;
        } else if (IsBoosterPack(id)) {
            // Only the four packs: the campaign table was measured with the timed boosters'
            // gifts left out, and a commander holding them would play other battles.
            store.AddBoosterCount(id, count);
        }
    }
}

// Takes the full price or nothing: 500 coins asked with 400 held returns false and leaves the
// store as it was. A price of zero or less counts as paid in any currency.
bool Pay(LocalStore2& store, const Data::CostData& cost) {
    if (cost.costType == Data::Ids::COINS && store.storeData.coinCount >= cost.cost) {
        store.storeData.coinCount -= cost.cost;
        return true;
    }
    if (cost.costType == Data::Ids::CASH && store.storeData.cashCount >= cost.cost) {
        store.storeData.cashCount -= cost.cost;
        return true;
    }
    return cost.cost <= 0;
}

// Returns the number hired, which tells Settle whether another pass is due. A price that is not
// covered skips just that unit, so a cheaper one later in the list can still be hired.
int HireUnlocked(LocalStore2& store, Summary& summary, bool evenUnpaid) {
    const Items& items = *Items::instance;
    int hired = 0;
    for (int id : items.GetUnlockedUnits()) {
        if (store.IsTroopHired(id)) continue;
        const Data::SceneItemData* record = items.GetSceneItemById(id);
        if (record == nullptr) continue;
        // A record without a hire price counts as paid and so is not added to hiredFree.
        const bool paid = !record->hireCost || Pay(store, *record->hireCost);
        if (!paid && !evenUnpaid) continue;
        store.HireTroop(id, true);
        ++hired;
        ++summary.hired;
        if (!paid) ++summary.hiredFree;
        Collect(store, record->hireRewards);
    }
    return hired;
}

// Raises one deck unit by one level per turn and returns the number of raises. It stops as soon as
// the chosen unit's price is not covered, without trying another unit.
int Upgrade(LocalStore2& store, Summary& summary) {
    const Items& items = *Items::instance;
    for (int upgrades = 0;; ++upgrades) {
        // Asked again each turn, since the rewards of the last upgrade may have opened more
        // levels.
        const std::vector<int> available = items.GetUpgradeAvailableUnits();
        int best = -1;
        int bestLevel = 0;
        for (int id : store.GetDeck()) {
            if (std::find(available.begin(), available.end(), id) == available.end()) continue;
            const int level = store.GetItemLevel(id);
            // The strict comparison keeps the first unit on ties: levels 2, 1, 1 pick the second
            // unit.
            if (best < 0 || level < bestLevel) {
                best = id;
                bestLevel = level;
            }
        }
        if (best < 0) return upgrades;
        const Data::UnitLevelItemData* next = items.GetUnitLevelItem(bestLevel + 1);
        if (next == nullptr || !Pay(store, next->cost)) return upgrades;
        store.SetItemLevel(best, bestLevel + 1);
        ++summary.upgrades;
        Collect(store, next->rewards);
    }
}

// Must run after hiring, because apart from the Rifleman ChooseDeck takes only hired units.
void RebuildDeck(LocalStore2& store) {
    for (int id : store.GetDeck())
        store.RemoveFromDeck(id);
    // The store stops at the deck's capacity.
    for (int id : ChooseDeck(9))
        store.AddToDeck(id);
}

// Hires, rebuilds the deck and upgrades until nothing changes: rewards of hires and upgrades raise
// the rank, which may unlock more.
void Settle(LocalStore2& store, Summary& summary, bool evenUnpaid, int afterMission) {
    for (;;) {
        NoteArrivals(afterMission);
        const int hired = HireUnlocked(store, summary, evenUnpaid);
        RebuildDeck(store);
        // After a hire, Upgrade is skipped and the loop starts over, so units unlocked by the hire
        // rewards get their chance at the coins before upgrades do.
        if (hired == 0 && Upgrade(store, summary) == 0) return;
    }
}

}  // namespace

std::vector<int> ChooseDeck(int capacity) {
    const Items& items = *Items::instance;
    auto newestFirst = [&](int listId) {
        std::vector<int> ids;
        if (const Data::MarketItemData* list = items.GetMarketItem(listId))
            for (int id : list->GetItems())
                if (id != kRifleman && !Utils::IsItemLocked(id) && Utils::IsTroopHired(id)) ids.push_back(id);
        // Latest arrivals first: by the mission of arrival where Apply saw it, else by unlock rank.
        auto arrival = [&](int id) {
            const auto found = arrivals.find(id);
            return found != arrivals.end() ? found->second : items.GetSceneItemById(id)->unlockRank;
        };
        // A stable sort keeps roster order on equal arrivals: units A, B, C that arrived after
        // missions 3, 7, 3 come out as B, A, C.
        std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) { return arrival(a) > arrival(b); });
        return ids;
    };
    std::vector<int> ground = newestFirst(Data::Ids::GROUND_ROSTER);
    const std::vector<int> support = newestFirst(Data::Ids::AIR_ROSTER);
    std::vector<int> deck;
    if (!Utils::IsItemLocked(kRifleman)) deck.push_back(kRifleman);
    std::size_t g = 0;
    // The share counts the Rifleman. With capacity 9 he and four others make five, leaving four
    // slots for support; with only two support units, the last loop adds two more ground units
    // from where this one stopped.
    while (g < ground.size() && static_cast<int>(deck.size()) < std::min(capacity, kGroundShare))
        deck.push_back(ground[g++]);
    for (std::size_t a = 0; a < support.size() && static_cast<int>(deck.size()) < capacity; ++a)
        deck.push_back(support[a]);
    while (g < ground.size() && static_cast<int>(deck.size()) < capacity)
        deck.push_back(ground[g++]);
    return deck;
}

Summary Apply(int mission) {
    Summary summary;
    summary.mission = mission;
    LocalStore2* store = LocalStore2::instance;
    // Without a store or configuration nothing is changed, and the summary carries only the
    // mission number.
    if (store == nullptr || Items::instance == nullptr) return summary;
    const Items& items = *Items::instance;

    store->storeData = StoreData();
    store->storeData.Init();
    // Entries left from an earlier Apply would win over the new ones, as NoteArrivals does not
    // overwrite.
    arrivals.clear();
    for (const Data::TutorialItemData& tutorial : items.GetAllTutorialItems())
        store->MarkTutorialAsPlayed(tutorial.itemId);
    store->MarkTutorialAsPlayed(Data::Ids::TUTORIAL_FIRST);
    // Units open to a new player are noted as arriving after mission 0.
    Settle(*store, summary, false, 0);

    // For mission 3 this replays 1 and 2; for mission 1 it does nothing.
    for (int k = 1; k < mission; ++k) {
        if (const auto rewards = items.GetRewardsFromMission(k, Data::MissionType::CAMPAIGN))
            Collect(*store, *rewards);
        if (const Data::OrderedIntMap* gifts = items.GetGiftsFromMission(k)) Collect(*store, *gifts);
        const Data::LocationType location = items.GetLocationTypeFromMission(k);
        // The value stored is the mission number itself, and it is only ever raised.
        if (store->GetWins(location) < k) store->SetWins(location, k);
        Settle(*store, summary, false, k);
    }
    // Unpaid hires are left to this last pass, so that each unit could first be paid for after any
    // of the earlier missions.
    Settle(*store, summary, true, mission - 1);
    store->SaveStoreData();

    summary.rank = store->GetCurrentRank();
    summary.xp = store->storeData.xp;
    summary.coins = store->storeData.coinCount;
    summary.cash = store->storeData.cashCount;
    summary.deck = store->GetDeck();
    for (int id : summary.deck)
        summary.levels[id] = store->GetItemLevel(id);
    summary.arrivals = arrivals;
    return summary;
}

}  // namespace CampaignProgress
