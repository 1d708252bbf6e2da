#pragma once

#include <memory>

#include "data/Enums.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/routine/Routine.h"

class SceneItemBaseCtrl;

namespace engine {
class GameObject;
class MeshRenderer;
struct Material;
}  // namespace engine

// What the sprite-sheet and frame-array renderers share: one textured quad (built when missing),
// its depth, its colour, the corpse fade and the blink. Fade and blink run on the battle
// manager's object, so they go on while the renderer's own object is inactive.
class SceneItemQuadCtrl : public engine::Component {
public:
    engine::GameObject* Container = nullptr;
    engine::GameObject* RenderPlane = nullptr;
    engine::MeshRenderer* meshHolder = nullptr;

    void SetSortingOrder(int sortingOrder);
    void FadeOut(float time);
    void StartBlink();
    void StopBlink();
    // Every vertex colour, also while hidden: a fade that runs on while the unit is off screen
    // must not show it opaque again.
    void SetColor(engine::Color color);
    engine::Color CurrentColor() const;
    void Unload();
    bool BlinkStarted() const { return _blinkStarted; }
    // Texture coordinates of the quad's vertices in the order (-.5,-.5), (.5,.5), (.5,-.5), (-.5,.5).
    void SetUv(float left, float bottom, float right, float top);
    void SetMaterial(std::shared_ptr<engine::Material> material);

protected:
    void _BuildQuad();
    SceneItemBaseCtrl* _FindParent();

private:
    engine::Routine _Fade(float time);
    engine::Routine _Blink(float time);
    engine::Component* _Host();

    engine::RoutineHandle _fadeOutCoroutine;
    engine::RoutineHandle _blinkCoroutine;
    engine::Component* _routineHost = nullptr;
    bool _blinkStarted = false;
};
