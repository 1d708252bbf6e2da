#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

// A battlefield prop: shows one sprite of its first set, picked at random when it starts, raised
// for a barrel and set at a random height for the pits.
class PropsItemBaseCtrl : public engine::Component {
public:
    engine::SpriteRenderer* Sprite = nullptr;
    std::vector<engine::Sprite> propsSet1;
    std::vector<engine::Sprite> propsSet2;
    std::vector<engine::Sprite> propsSet3;

    void Start() override;
};

// Puts a sprite renderer under each direct child named like one of its sprites, in place of the
// child's mesh, and gives every sprite renderer below it one order in its layer.
class ArmatureOptimizer : public engine::Component {
public:
    std::vector<engine::Sprite> sprites;
    int orderInLayer = 0;

    void Optimize();
    // The first sprite of that name, or null.
    const engine::Sprite* GetSprite(const std::string& name) const;
    void RefreshOrder();
};

// The yellow line through its children in order, for looking at a path while editing.
class DrawGizmoLines : public engine::Component {
public:
    static constexpr float kColor[4] = {1.0f, 0.92156863f, 0.015686275f, 1.0f};
    // The segments from each child's position to the next one's.
    std::vector<std::pair<engine::Vector3, engine::Vector3>> Lines() const;
};
