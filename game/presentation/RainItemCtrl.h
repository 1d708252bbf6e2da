#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CameraController;

// A weather layer (rain or leaves) that stays in view: on every camera pan it moves with the
// camera from where it was made.
class RainItemCtrl : public engine::Component {
public:
    float initialPositionX = 0.0f;

    // Remembers the layer's x and follows the camera's pans; Start calls it when nobody has.
    void Init();
    bool IsInitialised() const { return _initialised; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnUpdateScenePan();

    engine::Ref<CameraController> _camera;
    bool _initialised = false;
};
