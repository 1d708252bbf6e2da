#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/image/Texture.h"
#include "presentation/SpriteGroup.h"

// Packs the grid textures of one sprite group into one picture and writes the pair of files the
// sprite-sheet renderer reads: "Texture.png" and "TextureData.json".
class Atlas {
public:
    static constexpr int kMaxSize = 2048;
    static constexpr int kPadding = 2;
    float maxCompressionAllowed = 0.8f;
    std::string name;
    SpriteGroup spriteGroup;
    std::shared_ptr<engine::Texture> texture;
    // The same atlas in the enemy's colours ("Texture_enemy.png"), when the sets have that look.
    std::shared_ptr<engine::Texture> enemyTexture;
    // One rectangle per set, normalised, lower-left origin; a set with no grid gets zeros, so the
    // rectangles stay matched to the sets by position.
    std::vector<std::array<float, 4>> packedRects;

    explicit Atlas(SpriteGroup group);
    // False, with `error` set, when the sets do not fit in kMaxSize x kMaxSize.
    bool PackTextures(std::string& error);
    std::string GetJSONData() const;
    // Writes both files into `outputDir`/`name`; the name must be a plain folder name. False, with
    // `error` set, on any failure.
    bool Write(const std::filesystem::path& outputDir, std::string& error) const;
};
