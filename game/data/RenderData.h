#pragma once

#include <string>

#include "engine/json/JsonValue.h"

namespace Data {

// How a unit is drawn. Texts that are not set are empty.
struct RenderData {
    std::string prefabPixelSpriteName;
    std::string armaturePrefabName;
    std::string prefabSpriteName;
    bool showShadow = false;
    std::string thumbName;
    // Both true only when the render section exists and leaves them out.
    bool randomizePosition = false;
    bool invisibleOnOutOfScreen = false;

    // Reads the keys of the render section itself; does nothing for a null section.
    void SetData(const engine::json::Value* renderData);

    bool operator==(const RenderData&) const = default;
};

}  // namespace Data
