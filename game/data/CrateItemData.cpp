/*
 * Reads crate records and draws the contents of an opening. SetData fills the guaranteed and
 * random maps along with their stored pairs, and Init rebuilds the maps from those pairs.
 * GenerateRewards is const and works on local lists: it expands the guaranteed entries first, then
 * picks distinct random keys, then draws an amount for each pick. Both kinds go through AddReward,
 * which merges a key that comes up again.
 */
#include "data/CrateItemData.h"

#include <algorithm>
#include <array>
#include <limits>

#include "data/Enums.h"
#include "data/RecordReader.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"

namespace Data {

namespace {

void AddReward(OrderedIntMap& result, int crateId, int key, int count) {
    if (const int* existing = result.Find(key)) {
        engine::Log::Error("Crate " + std::to_string(crateId) + ": item " + std::to_string(key) +
                           " comes twice in one opening; the counts are added");
        // Adding in 64 bits avoids signed overflow; the clamp then brings the sum back into int
        // range, so 2147483647 plus 5 stays 2147483647.
        const long long sum = static_cast<long long>(*existing) + count;
        result.Set(key, static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                               std::numeric_limits<int>::max())));
        return;
    }
    result.Add(key, count);
}

// A random amount from half the count (truncated toward zero) to the full count, both included.
int RandomAmount(int count) {
    // The half is the lower end only for positive counts: 5 gives 2 to 5, while -5 gives -5 to -2.
    // Hence the min and max.
    const int half = count / 2;
    const int low = std::min(half, count);
    const int high = std::max(half, count);
    // Range leaves out its upper bound, so the normal call passes high + 1. At the largest int
    // that would overflow, so here the bound is passed as it is and that one value is not drawn.
    if (high == std::numeric_limits<int>::max()) return engine::Random::Range(low, high);
    return engine::Random::Range(low, high + 1);
}

}  // namespace

bool CrateItemData::SetData(const engine::json::Value& item) {
    RecordReader r(item, "crate");
    itemId = r.ItemId();
    data = r.Data();
    r.ItemMap("C", "grnt", guaranteed, guaranteedData);
    numberOfRandomItems = r.Int("C", "nri", 2);
    r.ItemMap("C", "rnd", randomItems, randomItemsData);
    spriteName = r.DisplayText("C", "spn", "");
    return r.Ok();
}

void CrateItemData::Init() {
    RebuildMap(guaranteed, guaranteedData, itemId, "guaranteedData");
    RebuildMap(randomItems, randomItemsData, itemId, "randomItemsData");
}

int CrateItemData::GetBoosterPack(const std::vector<int>& excluded) {
    // The array order is the order of preference, as the search below returns the first id not
    // excluded.
    static constexpr std::array<int, 7> kBoosters = {
        static_cast<int>(BoosterPackItemIDs::PRODUCTION_2X),
        static_cast<int>(BoosterPackItemIDs::SHIELD),
        static_cast<int>(BoosterPackItemIDs::ATTACK_2X),
        static_cast<int>(BoosterPackItemIDs::REINFORCEMENT),
        static_cast<int>(BoosterPackItemIDs::ARTILLERY_SUPPORT),
        static_cast<int>(BoosterPackItemIDs::MEDIC_KIT),
        static_cast<int>(BoosterPackItemIDs::TIME_FILLER),
    };
    for (int id : kBoosters)
        if (std::find(excluded.begin(), excluded.end(), id) == excluded.end()) return id;
    return -1;
}

OrderedIntMap CrateItemData::GenerateRewards() const {
    OrderedIntMap result;
    // In the guaranteed map this id is a marker for packs, not the ATTACK_2X booster itself: 108
    // with count 1 gives PRODUCTION_2X (106), and with count 3 gives 106, 107 and 108.
    constexpr int kBoosterPacks = static_cast<int>(BoosterPackItemIDs::ATTACK_2X);
    for (const auto& [key, count] : guaranteed) {
        if (key != kBoosterPacks) {
            AddReward(result, itemId, key, count);
            continue;
        }
        // The list starts empty for the entry and grows with each pack, which is what makes the
        // packs distinct.
        std::vector<int> excluded;
        for (int i = 0; i < count; ++i) {
            const int id = GetBoosterPack(excluded);
            if (id == -1) break;  // every booster given once already
            excluded.push_back(id);
            AddReward(result, itemId, id, 1);
        }
    }

    std::vector<int> candidates;
    for (const auto& entry : randomItems)
        candidates.push_back(entry.first);
    // Picks are distinct, so there can be no more picks than candidates.
    const std::size_t picks =
        std::min(static_cast<std::size_t>(std::max(numberOfRandomItems, 0)), candidates.size());
    if (static_cast<std::size_t>(std::max(numberOfRandomItems, 0)) > candidates.size()) {
        engine::Log::Warning("Crate " + std::to_string(itemId) + " asks for " +
                             std::to_string(numberOfRandomItems) + " random items but has " +
                             std::to_string(candidates.size()) + "; all are drawn");
    }
    std::vector<int> picked;
    const int size = static_cast<int>(candidates.size());
    // The inner loop redraws until it meets an unpicked key, so it ends only because picks never
    // exceeds the number of candidates. With no candidates picks is 0 and Range is not called on
    // an empty range.
    while (picked.size() < picks) {
        int index = engine::Random::Range(0, size);
        while (std::find(picked.begin(), picked.end(), candidates[static_cast<std::size_t>(index)]) !=
               picked.end())
            index = engine::Random::Range(0, size);
        picked.push_back(candidates[static_cast<std::size_t>(index)]);
    }
    // Amounts are drawn after all the picks; mixing the two steps would change which random draws
    // each one gets. A pick that is also guaranteed has its amount added to the guaranteed count.
    for (int key : picked)
        AddReward(result, itemId, key, RandomAmount(randomItems.Get(key, 0)));
    return result;
}

}  // namespace Data
