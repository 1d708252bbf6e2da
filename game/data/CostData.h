#pragma once

#include "engine/json/JsonValue.h"

namespace Data {

// A price: the resource id paid and the amount.
struct CostData {
    int costType = -1;
    int cost = -1;

    // `data` is a one-key object: cost type -> amount. Both fields are -1 first; a key that is not
    // an integer gives costType 0 and leaves cost -1. An object without any key is a document
    // error: false, logged by the caller's reader.
    bool SetData(const engine::json::Value* data);

    bool operator==(const CostData&) const = default;
};

}  // namespace Data
