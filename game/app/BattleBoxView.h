#pragma once

#include "engine/core/Component.h"

namespace engine {
class Camera;
class MeshRenderer;
}  // namespace engine

// The window's picture of the battle until the game's own screens exist: plain shapes rebuilt every
// frame from the running battle. Sky and ground, the walking path, each trench as a dark band, wires
// and bunkers as grey marks, and a box per live unit that has no renderer of its own, in its side's colour,
// placed where the unit is drawn. The camera frames the whole battlefield. Without a battle it shows the
// empty field.
class BattleBoxView : public engine::Component {
public:
    // A root object (kept across scene loads) with the view, its camera and its mesh.
    static BattleBoxView* Create();

protected:
    void LateUpdate() override;

private:
    engine::Camera* _camera = nullptr;
    engine::MeshRenderer* _mesh = nullptr;
};
