#include "presentation/SpriteGroup.h"

#include "data/Truncate.h"
#include "engine/json/JsonValue.h"

namespace {

int IntOf(const engine::json::Value& data, const char* key, int fallback) {
    const engine::json::Value* v = data.Find(key);
    return v != nullptr && v->IsNumber() ? Data::Truncate(v->AsFloat()) : fallback;
}

}  // namespace

SpriteSet::SpriteSet(const engine::json::Value& data) {
    if (const engine::json::Value* v = data.Find("name"); v != nullptr && v->IsString())
        name = std::string(v->AsString());
    originalWidth = IntOf(data, "originalWidth", 0);
    originalHeight = IntOf(data, "originalHeight", 0);
    posX = IntOf(data, "posX", 0);
    posY = IntOf(data, "posY", 0);
    width = IntOf(data, "width", 0);
    height = IntOf(data, "height", 0);
    frames = IntOf(data, "frames", 0);
    rows = IntOf(data, "rows", 2);
    columns = IntOf(data, "columns", 2);
    fps = static_cast<float>(IntOf(data, "fps", 12));
    if (const engine::json::Value* p = data.Find("parameters"); p != nullptr && p->IsArray())
        for (const engine::json::Value& f : p->Elements())
            parameters.push_back(f.AsFloat());
    _InitPositions();
}

void SpriteSet::_InitPositions() {
    maskPositions.clear();
    maskRotations.clear();
    gunPointPositions.clear();
    headPositions.clear();
    const float cx = originalWidth / 2.0f, cy = originalHeight / 2.0f;
    for (std::size_t i = 0; 7 * (i + 1) <= parameters.size(); ++i) {
        const float* p = &parameters[7 * i];
        maskPositions.push_back({(p[0] - cx) / 100.0f, (p[1] - cy) / 100.0f, 0.0f});
        maskRotations.push_back({0.0f, 0.0f, p[2]});
        gunPointPositions.push_back({(p[3] - cx) / 100.0f, (p[4] - cy) / 100.0f, 0.0f});
        headPositions.push_back({(p[5] - cx) / 100.0f, (p[6] - cy) / 100.0f, 0.0f});
    }
}

SpriteGroup::SpriteGroup(const engine::json::Value& data) {
    if (const engine::json::Value* v = data.Find("name"); v != nullptr && v->IsString())
        name = std::string(v->AsString());
    if (const engine::json::Value* sets = data.Find("spriteSets"); sets != nullptr && sets->IsArray())
        for (const engine::json::Value& s : sets->Elements())
            spriteSets.emplace_back(s);
}
