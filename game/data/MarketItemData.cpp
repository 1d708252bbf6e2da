/*
 * Reads a list of item ids, each mapped to a slot number, and turns it into an array ordered by
 * slot. SetData fills the map and its twin from the document, Init refills the map from the twin,
 * and GetItems places the ids.
 */
#include "data/MarketItemData.h"

#include "data/RecordReader.h"
#include "engine/log/Log.h"

namespace Data {

bool MarketItemData::SetData(const engine::json::Value& item) {
    RecordReader r(item, "list");
    itemId = r.ItemId();
    data = r.Data();
    r.ItemMap("C", "il", items, itemsData);
    name = r.DisplayText("C", "n", "");
    thumb = r.Text("C", "th", "");
    return r.Ok();
}

void MarketItemData::Init() {
    RebuildMap(items, itemsData, itemId, "itemsData");
}

std::vector<int> MarketItemData::GetItems() const {
    std::vector<int> result(items.size(), 0);
    engine::Log::Info("listdata" + std::to_string(result.size()));
    for (const auto& [id, slot] : items) {
        engine::Log::Info(std::to_string(slot) + "listdata" + std::to_string(id));
        if (slot < 0 || static_cast<std::size_t>(slot) >= result.size()) {
            // The size is at least 1 inside the loop, so the printed upper bound does not wrap.
            engine::Log::Error("List " + std::to_string(itemId) + ": item " + std::to_string(id) +
                               " has slot " + std::to_string(slot) + " outside 0 to " +
                               std::to_string(result.size() - 1));
            continue;
        }
        // The map {7: 1, 9: 0} gives {9, 7}; when two ids share a slot, the later one in map order
        // stays.
        result[static_cast<std::size_t>(slot)] = id;
    }
    return result;
}

}  // namespace Data
