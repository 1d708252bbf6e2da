#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/CustomDictionary.h"
#include "data/OrderedIntMap.h"
#include "engine/json/JsonValue.h"

namespace Data {

// An ordered list of item ids (rosters, booster lists, offers); group "MARKET".
struct MarketItemData {
    int itemId = 0;
    std::shared_ptr<const engine::json::Value> data;
    // Listed item id -> its 0-based slot, in document order.
    OrderedIntMap items;
    CustomDictionary<int, int> itemsData;
    std::string name;
    std::string thumb;

    bool SetData(const engine::json::Value& item);
    void Init();

    // The listed ids in slot order, a new array at each call. Logs "listdata<n>" and one
    // "<slot>listdata<id>" line per entry. A slot outside 0 to n-1 is logged as an error and
    // skipped; a slot nobody fills stays 0.
    std::vector<int> GetItems() const;
};

}  // namespace Data
