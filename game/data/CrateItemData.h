#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/CustomDictionary.h"
#include "data/OrderedIntMap.h"
#include "engine/json/JsonValue.h"

namespace Data {

// One crate; group "CRATES".
struct CrateItemData {
    int itemId = 0;
    std::shared_ptr<const engine::json::Value> data;
    // Items every opening gives; a key 108 stands for that many distinct booster packs.
    OrderedIntMap guaranteed;
    CustomDictionary<int, int> guaranteedData;
    // How many distinct random entries an opening gives.
    int numberOfRandomItems = 2;
    // The candidates and their full amounts.
    OrderedIntMap randomItems;
    CustomDictionary<int, int> randomItemsData;
    std::string spriteName;

    bool SetData(const engine::json::Value& item);
    void Init();

    // The contents of one opening, drawn with engine::Random: the guaranteed entries in map order,
    // then the random picks in pick order, each with an amount from half its count to its count.
    // When fewer candidates exist than picks are asked for, every candidate is drawn once. A key
    // that would stand twice in the result has its counts added (and is logged).
    OrderedIntMap GenerateRewards() const;
    // The first booster id in ascending order (106, 107, 108, 649, 650, 651, 711) not in
    // `excluded`; -1 when all are.
    static int GetBoosterPack(const std::vector<int>& excluded);
};

}  // namespace Data
