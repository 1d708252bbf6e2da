#pragma once

#include <map>
#include <memory>
#include <vector>

#include "data/ResourceItemData.h"

// The configuration store. This part holds the game-wide numbers and the resource list that the
// unit records resolve their gained resources against; the other record lists, the import and the
// lookups build on it.
class Items {
public:
    static inline Items* instance = nullptr;

    // Publishes `instance`; a newer store replaces an older one.
    Items();
    ~Items();
    Items(const Items&) = delete;
    Items& operator=(const Items&) = delete;

    // The first resource record with the id, or null.
    const Data::ResourceItemData* GetResourceItem(int itemId) const;

    // The cap of a unit on the battlefield for each side; a unit without an entry has 999.
    int GetMaxCount(int unitId) const;

    int troopsSlots = 9;
    int coldWarMissionsCount = 30;
    int moneyBonusThresholdLimit = 0;
    int missionCost = 0;
    int configHashKey = 0;
    int missionsCount = 0;
    // Unit id to its cap.
    std::map<int, int> maxCounts;

    // Shared with the configuration asset: the same list object.
    std::shared_ptr<std::vector<Data::ResourceItemData>> _resourceItems =
        std::make_shared<std::vector<Data::ResourceItemData>>();
};
