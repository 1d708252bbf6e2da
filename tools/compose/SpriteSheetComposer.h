#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Atlas.h"
#include "engine/anim/ArmatureData.h"

// Photographs a skeletal unit template through its animations, frame by frame, into one sprite
// group and packs it into an atlas.
class SpriteSheetComposer {
public:
    std::shared_ptr<const engine::anim::ArmatureData> Prefab;
    std::vector<std::string> animations{"Idle", "Run", "Attack", "Entry", "FallBack", "FallFront"};
    int framesCount = 8;
    // Names of the mask slot and of the gun-point and death-point bones (empty: none).
    std::string maskSlot, gunPointBone, deathPointBone;
    std::string imageDir;
    std::unique_ptr<Atlas> atlas;

    // Composes and packs; false, with `error` set, when an image is missing or the atlas does not fit.
    bool ComposeSprite(std::string& error);
};
