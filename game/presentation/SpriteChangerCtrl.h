#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
namespace anim {
class ArmatureRenderer;
}
}  // namespace engine

// A side-coloured part: index 0 the player's look, 1 the enemy's. On a plain sprite it shows
// sprites[index]; on an armature it shows each part's side twin (its name + suffixes[index]).
class SpriteChangerCtrl : public engine::Component {
public:
    std::vector<engine::Sprite> sprites;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    std::vector<std::string> suffixes{"", "_enemy"};
    engine::anim::ArmatureRenderer* armature = nullptr;

    void Show(int index);
};
