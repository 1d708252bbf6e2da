#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/ArmatureData.h"

namespace engine::anim {

// Ceilings on what one armature file may hold; anything beyond is an error, not a truncation.
struct ArmatureReadOptions {
    std::size_t maxBytes = 1 << 20;
    std::size_t maxDepth = 16;
    std::size_t maxBones = 128;
    std::size_t maxSlots = 256;
    std::size_t maxAnimations = 128;
    std::size_t maxKeys = 100000;  // over every timeline, event and draw-order key of the file
};

struct ArmatureReadResult {
    std::shared_ptr<const ArmatureData> armature;  // null on error
    std::string error;                             // names the file; empty on success

    bool Ok() const { return armature != nullptr; }
};

// Reads an armature in the format of FORMAT.md. `file` names the source in the error text.
ArmatureReadResult ReadArmature(std::string_view text, std::string_view file,
                                const ArmatureReadOptions& options = {});

// Reads an armature from the assets. A missing or broken file logs one error line naming it and
// gives null; the caller then shows PlaceholderArmature().
std::shared_ptr<const ArmatureData> LoadArmature(std::string_view relativePath,
                                                 const ArmatureReadOptions& options = {});

}  // namespace engine::anim
