/*
 * Fills the records for unit, player and booster levels from configuration items. Each SetData
 * reads through a RecordReader and returns its Ok(), so a false result means a logged fault while
 * the other fields were still read. Init refills the unit level's reward map from its stored twin.
 */
#include "data/LevelRecords.h"

#include "data/Config.h"
#include "data/ItemIds.h"
#include "data/RecordReader.h"
#include "data/Truncate.h"
#include "data/UtilsJson.h"
#include "data/UtilsParse.h"

namespace Data {

bool UnitLevelItemData::SetData(const engine::json::Value& item) {
    RecordReader r(item, "level");
    itemId = r.ItemId();
    data = r.Data();
    const auto parts = Split(Utils::GetString(item, {"name"}, ""), '_');
    if (parts.size() < 2) {
        r.Fail("the name has no level after '_'");
    } else {
        // A name such as "UNIT_3_X" splits into three parts, and parts[1] gives level 3.
        level = Utils::ParseStringToInt(parts[1]);
    }
    r.Price("C", "c", cost);
    r.ItemMap("C", "r", rewards, rewardsData, {Ids::EXPERIENCE});
    const float rank = static_cast<float>(r.Int("C", "ur", 1));
    // With a multiplier of 1.5, a document rank of 3 gives 4.5 and so rank 5.
    unlockRank = CeilToInt(rank * __Config::unitLevelUpgradeMultiplier);
    return r.Ok();
}

void UnitLevelItemData::Init() {
    RebuildMap(rewards, rewardsData, itemId, "rewardsData");
}

bool PlayerLevelItemData::SetData(const engine::json::Value& item) {
    RecordReader r(item, "player level");
    itemId = r.ItemId();
    data = r.Data();
    requiredXP = r.Int("C", "rxp", 999999);
    return r.Ok();
}

bool BoosterLevelItemData::SetData(const engine::json::Value& item) {
    RecordReader r(item, "booster level");
    itemId = r.ItemId();
    data = r.Data();
    r.Price("C", "c", cost);
    return r.Ok();
}

}  // namespace Data
