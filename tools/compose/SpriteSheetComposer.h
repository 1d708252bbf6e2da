#pragma once

#include <filesystem>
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

// Exports a frame-array sheet of a template: every frame of the named animations at 12 frames a
// second in one picture (and one in the enemy's colours), all cut to one box centred on the
// armature's origin, with the export JSON of frame rectangles and named frame tags.
class FrameArrayExporter {
public:
    static constexpr int kFps = 12;
    static constexpr int kColumns = 8;
    std::shared_ptr<const engine::anim::ArmatureData> Prefab;
    std::vector<std::string> animations{"Idle", "Run", "Attack", "Reload", "Die", "DieBack"};
    std::string imageDir;

    // Writes `folder`/sheet.png, sheet_enemy.png and sheet.json; false with `error` on failure.
    bool Export(const std::filesystem::path& folder, std::string& error) const;
};
