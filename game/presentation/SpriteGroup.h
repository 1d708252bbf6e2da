#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector.h"

namespace engine::json {
class Value;
}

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

    SpriteSet() = default;
    explicit SpriteSet(const engine::json::Value& data);
    void _InitPositions();
};

// Every animation of one sprite-sheet unit.
struct SpriteGroup {
    std::string name;
    std::vector<SpriteSet> spriteSets;

    SpriteGroup() = default;
    explicit SpriteGroup(std::string groupName) : name(std::move(groupName)) {}
    explicit SpriteGroup(const engine::json::Value& data);
};
