#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "ui/EventSubscriptions.h"

// The battlefield camera, reached through `instance`. Panning, taps and drags arrive with the
// presentation layer. It follows the battle's shakes, pan limits and drag mode, and hands its own
// pans and ground taps to the battle manager and the stage.
class CameraController : public engine::Component {
public:
    static inline CameraController* instance = nullptr;

    struct CameraEvent {
        engine::Vector3 position;
    };

    engine::Event<CameraEvent> OnTapGround;
    engine::Event<> OnUpdateScenePan;

    // Drags over the battlefield place the armed drag-and-drop unit.
    bool dragAndDropSceneItem = false;
    // The pan limits in world x.
    float clampLeftX = 0.0f;
    float clampRightX = 0.0f;

    void SetClamps(float leftX, float rightX) {
        clampLeftX = leftX;
        clampRightX = rightX;
    }
    virtual void OnMissionLoaded() {}

    // The shake of explosions: 0.1 for 0.5 s.
    virtual void ShakeCamera() { ShakeCamera(0.1f, 0.5f, 0.0f); }
    // Stores the shake; the camera's motion arrives with the presentation layer.
    virtual void ShakeCamera(float amount, float duration, float delay) {
        shakeAmount = amount;
        shakeDuration = duration;
        shakeDelay = delay;
    }
    float shakeAmount = 0.0f;
    float shakeDuration = 0.0f;
    float shakeDelay = 0.0f;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    EventSubscriptions _events;
};
