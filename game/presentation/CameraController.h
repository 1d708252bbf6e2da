#pragma once

#include <limits>
#include <random>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "ui/EventSubscriptions.h"

namespace engine {
class Camera;
}

// The battlefield camera, reached through `instance`. It lives on the camera rig; `MainCamera` is
// the rig's child and panning moves its local position, while a shake moves the rig. Touches (and
// the mouse) become ground taps, scene pans with inertia, or the drag of the armed drag-and-drop
// unit, which goes to the battle manager. The view is kept between the stage's clamp markers.
class CameraController : public engine::Component {
public:
    static inline CameraController* instance = nullptr;

    struct CameraEvent {
        engine::Vector3 point;
    };

    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Stands for no ground point.
    static constexpr engine::Vector3 positiveInfinityVector{kInfinity, kInfinity, kInfinity};
    // A touch becomes a drag once its ground point moves this far, world units.
    static constexpr float kDragDistance = 0.2f;
    // Below this, in world units per frame, the inertia stops.
    static constexpr float kMinPanVelocity = 0.05f;
    // One wheel notch pans this far, world units.
    static constexpr float kWheelPanStep = 0.5f;

    engine::Camera* MainCamera = nullptr;

    engine::Event<CameraEvent> OnTapGround;
    engine::Event<> OnCameraReachedRight;
    // After every camera move.
    engine::Event<> OnUpdateScenePan;

    // Drags over the battlefield place the armed drag-and-drop unit.
    bool dragAndDropSceneItem = false;

    // The world x of the battlefield's two ends (the stage's clamp markers); the view is kept
    // between them once they are set.
    void SetClamps(float leftX, float rightX);
    void ClearClamps() { _hasClamps = false; }
    float ClampLeftX() const { return _clampLeftX; }
    float ClampRightX() const { return _clampRightX; }

    // True when the pointer is over UI, except while an armed drag-and-drop drag is under way.
    bool IsUsingUI() const;

    // Ease-in from the left end at mission start.
    virtual void OnMissionLoaded();
    // As OnMissionLoaded, keeping the inertia.
    void MoveCameraToMission();
    void StopMoveCameraToMission() { _outOfLeftBoundary = false; }
    // One bounds step.
    void ClampCamera();
    // Jumps the view so the left end stands inside the screen by the easing band.
    void ClampLeft();

    // The shake of explosions: 0.1 for 0.5 s.
    virtual void ShakeCamera() { ShakeCamera(0.1f, 0.5f, 0.0f); }
    // Stores the three values; starts a shake unless one is running (then only prolongs it).
    virtual void ShakeCamera(float amount, float duration, float delay);
    void ShakeCamera(float delay) { ShakeCamera(0.1f, 0.5f, delay); }
    float shakeAmount = 5.0f;
    float shakeDuration = 1.0f;
    bool isShaking = false;

    // Tweens the rig to (point x, 1.5, rig z), ease in-out quart; time 0 jumps.
    void MoveCameraToPoint(engine::Vector3 point, float time);
    // Tweens the orthographic size, ease in-out quart.
    void ZoomCamera(float zoomFactor, float time);
    void FocusCamera(engine::Vector3 point, float time);

    // UI widgets report their drags: scene dragging is blocked until the end or for 1 s of game
    // time after the last report.
    void OnBeginDragUIBehaviour();
    void OnEndDragUIBehaviour() { _isDraggingUIBehaviour = false; }

    // The last pan step, world units per frame.
    engine::Vector3 PanVelocity() const { return _panVelocity; }
    bool IsPanningScene() const { return _isPanningScene; }
    bool OutOfLeftBoundary() const { return _outOfLeftBoundary; }
    bool OutOfRightBoundary() const { return _outOfRightBoundary; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Tween {
        bool active = false;
        engine::Vector3 from, to;
        float elapsed = 0.0f, time = 0.0f;
    };

    engine::Vector3 GroundPoint(engine::Vector2 screen) const;
    void RefreshTouchValues();
    void TapGroundStep();
    void DragStep();
    void PanStep(engine::Vector3 point);
    void InertiaStep();
    void WheelStep();
    void ShakeStep();
    void TweenStep();
    void StopShake();
    // Moves the main camera along its own x axis.
    void MoveCamera(float dx);
    void RaisePanNotifications();
    // World units per screen pixel.
    float UnitsPerPixel() const;

    EventSubscriptions _events;

    float _clampLeftX = 0.0f;
    float _clampRightX = 0.0f;
    bool _hasClamps = false;

    float _clampSpeed = 10.0f;
    engine::Vector3 _tapRaycastStartPosition = positiveInfinityVector;
    bool _isPanningScene = false;
    bool _isDraggingUIBehaviour = false;
    bool _isDraggingSceneStarted = false;
    // The press began over UI: the touch neither pans nor taps until it is released.
    bool _pressBeganOverUI = false;
    int _previousTouchCount = 0;
    int _touchCount = 0;
    bool _touchCountChanged = false;
    engine::Vector2 _touchPosition;
    bool _canDragScene = false;
    engine::Vector3 _previousDragPoint;
    engine::Vector3 _panVelocity;
    float _cameraClampPadding = 100.0f;
    bool _outOfLeftBoundary = false;
    bool _outOfRightBoundary = false;
    int _lastPixelWidth = 0;
    int _lastPixelHeight = 0;

    engine::Vector3 _originalPos;
    float _delay = 0.0f;
    bool _shakeRequested = false;
    // Its own source, so shakes leave the battle's random sequence alone.
    std::minstd_rand _shakeRandom{20240601u};

    Tween _moveTween;
    Tween _zoomTween;
};
