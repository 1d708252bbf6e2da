/*
 * Copies the drawing settings of a unit from the render section's keys into plain fields, with a
 * default for a missing key.
 */
#include "data/RenderData.h"

#include "data/UtilsJson.h"

namespace Data {

void RenderData::SetData(const engine::json::Value* renderData) {
    // The old values stay on a null section, so a caller reusing a record must reset it first.
    if (renderData == nullptr) return;
    prefabPixelSpriteName = Utils::GetString(renderData, {"ppsn"}, "");
    armaturePrefabName = Utils::GetString(renderData, {"apn"}, "");
    prefabSpriteName = Utils::GetString(renderData, {"psn"}, "");
    showShadow = Utils::GetBool(renderData, {"ss"}, false);
    thumbName = Utils::GetString(renderData, {"th"}, "");
    randomizePosition = Utils::GetBool(renderData, {"rp"}, true);
    invisibleOnOutOfScreen = Utils::GetBool(renderData, {"invos"}, true);
}

}  // namespace Data
