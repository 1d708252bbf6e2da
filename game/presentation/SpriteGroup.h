#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {
class Texture;
namespace json {
class Value;
}
}  // namespace engine

// One animation of a sprite-sheet unit: its frames trimmed to one box and laid out in a grid.
struct SpriteSet {
    std::string name;
    int originalWidth = 0, originalHeight = 0;
    int posX = 0, posY = 0;
    int width = 0, height = 0;
    int rows = 2;     // cells across one grid row
    int columns = 2;  // grid rows
    int frames = 0;
    int spacing = 5;
    float fps = 12.0f;
    std::vector<float> parameters;  // seven per frame
    std::vector<engine::Vector3> maskPositions, maskRotations, gunPointPositions, headPositions;
    float rect[4] = {0, 0, 0, 0};  // x, y, width, height in the atlas, 0..1

    // Composing only: the frames as rendered (null: a frame that is missing) and their grid.
    std::vector<std::shared_ptr<const engine::Texture>> textures;
    std::shared_ptr<engine::Texture> packedTexture;
    // The same frames in the enemy's colours (empty: one look), packed into the same cells.
    std::vector<std::shared_ptr<const engine::Texture>> enemyTextures;
    std::shared_ptr<engine::Texture> enemyPackedTexture;

    SpriteSet() = default;
    explicit SpriteSet(const engine::json::Value& data);
    SpriteSet(std::string setName, std::vector<std::shared_ptr<const engine::Texture>> frameTextures,
              int numberOfRows, int framesPerSecond, std::vector<float> frameParameters);
    // Trims every frame to the box of all their opaque pixels and lays them out in the grid.
    // Nothing when there is no frame or the first is missing.
    void Pack();
    // The set as "TextureData.json" holds it (keys in the reader's order).
    std::string GetJsonData() const;
    void _InitPositions();

    // The smallest box holding every pixel with alpha above 0 over all frames: x, y of its
    // lower-left corner, width and height. False when no frame has such a pixel.
    static bool TrimmedBox(const std::vector<std::shared_ptr<const engine::Texture>>& frames, int box[4]);
};

// Every animation of one sprite-sheet unit.
struct SpriteGroup {
    std::string name;
    std::vector<SpriteSet> spriteSets;

    SpriteGroup() = default;
    explicit SpriteGroup(std::string groupName) : name(std::move(groupName)) {}
    explicit SpriteGroup(const engine::json::Value& data);
    void AddSpriteSet(std::string setName, std::vector<std::shared_ptr<const engine::Texture>> frameTextures,
                      int numberOfRows, int framesPerSecond, std::vector<float> frameParameters,
                      std::vector<std::shared_ptr<const engine::Texture>> enemyFrameTextures = {});
    std::string GetJsonData() const;
};
