#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {
class Camera;
}

// Fits the UI reference resolution and the battlefield camera's height to the screen's aspect,
// checked every frame so a resized window is followed on the next frame.
class ScaleWidthCamera : public engine::Component {
public:
    engine::Camera* MainCamera = nullptr;
    // The UI canvas scales from this size.
    engine::Vector2 referenceResolution{850.0f, 600.0f};
    int lastScreenWidth = 0;
    int lastScreenHeight = 0;

    // The reference resolution and the camera's world y for a width-over-height aspect.
    struct Fit {
        engine::Vector2 referenceResolution;
        float cameraY = 0.0f;
    };
    static Fit FitFor(float aspect);

protected:
    void Update() override;
};
