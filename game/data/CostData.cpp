/*
 * Reads a price from the first member of its object, so {"5": 12} gives costType 5 and cost 12.
 */
#include "data/CostData.h"

#include "data/Truncate.h"
#include "data/UtilsParse.h"

namespace Data {

bool CostData::SetData(const engine::json::Value* data) {
    costType = -1;
    cost = -1;
    // A missing price is no error; both fields stay -1.
    if (data == nullptr) return true;
    if (!data->IsObject() || data->Members().empty()) return false;
    const auto& member = data->Members().front();
    int type = 0;
    if (Utils::TryParseInt(member.key, type)) {
        costType = type;
        cost = Truncate(member.value.AsFloat());
    } else {
        costType = 0;
    }
    return true;
}

}  // namespace Data
