#pragma once

#include "engine/core/Component.h"

namespace engine {
class Camera;
class MeshRenderer;
}  // namespace engine

// The battlefield camera rig of the window (the camera controller, the aspect fit and the main
// camera), and, for units without a renderer of their own, plain shapes rebuilt every frame from
// the running battle: a box per such live unit in its side's colour, placed where the unit is
// drawn. The backgrounds, trench art and effects are the battle's own dressed templates; the units,
// wire and bunkers among them, draw themselves.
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
