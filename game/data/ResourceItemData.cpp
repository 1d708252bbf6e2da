/*
 * Reads one resource record through a RecordReader; a missing count, limit or rate becomes 0, and
 * both name and sprite name get their '%' turned into spaces.
 */
#include "data/ResourceItemData.h"

#include "data/RecordReader.h"

namespace Data {

bool ResourceItemData::SetData(const engine::json::Value& item) {
    RecordReader r(item, "resource");
    itemId = r.ItemId();
    data = r.Data();
    name = r.DisplayText("C", "n", "");
    spriteName = r.DisplayText("C", "spn", "");
    initialCount = r.Int("C", "inc", 0);
    max = r.Int("C", "mx", 0);
    productionRate = r.Int("C", "pr", 0);
    productionTime = r.Float("C", "pdt", 0);
    return r.Ok();
}

}  // namespace Data
