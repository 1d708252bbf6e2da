#pragma once

// The built UI art for a suite whose templates name sprites by stem: the shipped assets and the
// generated art, every sprite loaded once for the suite and dropped after it.
#include <filesystem>

#include "engine/storage/Storage.h"
#include "engine/ui/UISpriteLoader.h"
#include "engine/ui/UITemplate.h"

namespace uiart {

inline void Load() {
    engine::Storage::SetFolders(std::filesystem::temp_directory_path(), MUDFRONT_SOURCE_ASSETS_DIR);
    engine::Storage::SetGeneratedAssetsDir(MUDFRONT_GENERATED_DIR);
    engine::UISpriteLoader::LoadAll();
}

inline void Unload() {
    engine::UISprites::Clear();
    engine::Storage::Reset();
}

}  // namespace uiart
