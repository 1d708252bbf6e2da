#pragma once

#include <memory>
#include <string>

#include "engine/json/JsonValue.h"

namespace Data {

// One resource (coins, courage, rage, experience, fuel, cash); group "RESOURCE_ITEMS".
struct ResourceItemData {
    int itemId = 0;
    std::shared_ptr<const engine::json::Value> data;
    std::string name;
    std::string spriteName;
    int initialCount = 0;
    int max = 0;
    int productionRate = 0;
    float productionTime = 0;

    bool SetData(const engine::json::Value& item);
    void Init() {}
};

}  // namespace Data
