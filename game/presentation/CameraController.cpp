/*
 * Drives the battlefield camera from input, battle events and timed effects. Each frame Update
 * advances the shake and the tweens, then turns input into ground taps, unit drags, pans or wheel
 * steps, and finally either holds the view within the stage's ends or lets the last pan glide on.
 * Shakes and move tweens act on the rig's local position, while panning and clamping act on the
 * child camera's x, so the two kinds of movement add up. The boundary flags set by ClampCamera
 * decide whether the next frame eases back or glides.
 */
#include "presentation/CameraController.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleEvents.h"
#include "battle/SceneController.h"
#include "battle/StageItemBaseCtrl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "ui/windows/GameOverlayWindowCtrl.h"

using engine::Input;
using engine::Vector2;
using engine::Vector3;

namespace {

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1, slow at both ends: 0.25 gives 0.031 and 0.75 gives 0.969.
float EaseInOutQuart(float t) {
    return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
}

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void CameraController::Awake() {
    instance = this;
    _events.AddWhileInstance(BattleEvents::OnShake, this, [this](float amount, float duration, float delay) {
        ShakeCamera(amount, duration, delay);
    });
    _events.AddWhileInstance(BattleEvents::OnCameraClamps, this,
                             [this](float leftX, float rightX) { SetClamps(leftX, rightX); });
    _events.AddWhileInstance(BattleEvents::OnDragAndDropArmed, this,
                             [this](bool armed) { dragAndDropSceneItem = armed; });
    _events.AddWhileInstance(BattleEvents::OnMissionLoaded, this, [this] { OnMissionLoaded(); });
    _events.AddWhileInstance(BattleEvents::OnMissionUnloaded, this, [this] { ClearClamps(); });
    // The camera's own events are passed on to the scene controller, which is looked up at each
    // raise because it may come and go while the camera lives.
    _events.Add(OnUpdateScenePan, this, [] {
        if (SceneController::instance != nullptr) SceneController::instance->OnUpdateScenePan();
    });
    _events.Add(OnTapGround, this, [](CameraEvent e) {
        if (SceneController::instance != nullptr && SceneController::instance->stage != nullptr)
            SceneController::instance->stage->OnTapGround(e.point);
    });
}

void CameraController::OnDestroy() {
    _events.Clear();
    // Cleared only if it still points here, so a camera that has already taken over stays
    // registered.
    if (instance == this) instance = nullptr;
}

void CameraController::SetClamps(float leftX, float rightX) {
    _clampLeftX = leftX;
    _clampRightX = rightX;
    _hasClamps = true;
}

bool CameraController::IsUsingUI() const {
    // An armed unit follows the finger over the HUD too: its drag starts on a unit button.
    if (dragAndDropSceneItem && (Input::GetMouseButton(0) || Input::touchCount() > 0)) return false;
    return Input::IsPointerOverUI();
}

void CameraController::Update() {
    // Shake and tweens come before the pause check, so a paused battle does not hold them back.
    ShakeStep();
    TweenStep();
    if (SceneController::instance != nullptr && SceneController::instance->War().isPaused) return;

    // A press that lands on a window or the HUD belongs to the UI until it is released, even when
    // it then moves over the battlefield.
    if (Input::GetMouseButtonDown(0)) _pressBeganOverUI = Input::IsPointerOverUI();
    const bool pressOwnedByUI = _pressBeganOverUI && !dragAndDropSceneItem;

    // The order matters. TapGroundStep needs the drag flag that DragStep clears on release, and
    // WheelStep needs the press state that DragStep refreshes.
    if (!pressOwnedByUI && !IsUsingUI()) {
        TapGroundStep();
        DragStep();
        WheelStep();
    }
    // Cleared only after the input steps, so the frame of the release still belongs to the UI and
    // raises no ground tap.
    if (!Input::GetMouseButton(0) && Input::touchCount() == 0) _pressBeganOverUI = false;

    // A resized window shows more or less of the field: keep the ends in place at once.
    bool resized = false;
    if (MainCamera != nullptr) {
        const int w = MainCamera->PixelWidth(), h = MainCamera->PixelHeight();
        // The first frame has no earlier size to compare with, so it does not count as a resize.
        resized = (w != _lastPixelWidth || h != _lastPixelHeight) && _lastPixelWidth != 0;
        _lastPixelWidth = w;
        _lastPixelHeight = h;
    }

    if (_outOfLeftBoundary || _outOfRightBoundary || resized) {
        ClampCamera();
    } else if (!_isPanningScene) {
        InertiaStep();
    }
    if (Input::GetKey(engine::KeyCode::Z)) ClampLeft();
}

// Returns the infinity marker when there is no camera or the ray hits nothing, so callers must
// test for finite values before using the point as a place.
Vector3 CameraController::GroundPoint(Vector2 screen) const {
    if (MainCamera == nullptr) return positiveInfinityVector;
    const float z = MainCamera->GetTransform().Position().z;
    const Vector3 origin = MainCamera->ScreenToWorldPoint({screen.x, screen.y, z});
    const auto hit = Input::RaycastLayer(origin, 1000.0f);
    return hit.has_value() ? hit->point : positiveInfinityVector;
}

// Reduces touches and mouse to one count, touches first. A first touch that has just ended counts
// as no touch at all. The changed flag is set only for a count above zero: going from 2 fingers to
// 1 sets it, so the drag gets a new anchor, while a release to 0 does not.
void CameraController::RefreshTouchValues() {
    int count = Input::touchCount();
    if (count > 0) {
        const engine::PointerPhase first = Input::GetTouch(0).phase;
        if (first == engine::PointerPhase::Ended || first == engine::PointerPhase::Canceled) count = 0;
    } else {
        count = Input::GetMouseButton(0) || Input::GetMouseButtonDown(0) ? 1 : 0;
    }
    _touchCountChanged = count != 0 && count != _previousTouchCount;
    _previousTouchCount = count;
    _touchCount = count;
    _touchPosition = Input::mousePosition();
    _canDragScene = count > 0;
}

void CameraController::TapGroundStep() {
    // A release that ends a drag or pan is not a tap.
    if (_isPanningScene || _isDraggingSceneStarted || !Input::GetMouseButtonUp(0)) return;
    const Vector3 point = GroundPoint(Input::mousePosition());
    if (IsFinite(point)) OnTapGround.Raise(CameraEvent{point});
}

void CameraController::DragStep() {
    RefreshTouchValues();
    if (_isDraggingUIBehaviour || _touchCount > 2) return;
    if (_touchCountChanged) _tapRaycastStartPosition = GroundPoint(_touchPosition);

    if (!_canDragScene) {
        _isPanningScene = false;
        if (_isDraggingSceneStarted) {
            _isDraggingSceneStarted = false;
            // The finger is already up, so the unit is dropped at the last point seen during the
            // drag.
            if (dragAndDropSceneItem && SceneController::instance != nullptr)
                SceneController::instance->OnStopDragAndDrop(_previousDragPoint);
        }
        return;
    }

    const Vector3 point = GroundPoint(_touchPosition);
    if (_touchCountChanged) _previousDragPoint = point;
    if (!_isDraggingSceneStarted) {
        // An armed unit follows from the first frame, without the distance a pan has to cover.
        if (dragAndDropSceneItem) {
            _isDraggingSceneStarted = true;
        } else if ((point - _tapRaycastStartPosition).Magnitude() >= kDragDistance - 1e-5f) {
            _isDraggingSceneStarted = true;
            // Restarting from the current point makes the first pan step zero; otherwise the view
            // would jump by the drag distance.
            _previousDragPoint = point;
        } else {
            return;
        }
    }
    if (dragAndDropSceneItem) {
        _previousDragPoint = point;
        if (SceneController::instance != nullptr) SceneController::instance->OnUpdateDragAndDrop(point);
        return;
    }
    _isPanningScene = true;
    PanStep(point);
}

// Moves the camera by the distance the finger has moved over the ground, in the opposite
// direction. The anchor stays as it is, since the move brings it back under the finger: with the
// anchor at 4.0 and the finger over 3.7, the camera moves by 0.3 and the finger is over 4.0 again.
void CameraController::PanStep(Vector3 point) {
    _clampSpeed = 10.0f;
    const float d = _previousDragPoint.x - point.x;
    // A point that missed the ground makes the difference infinite or NaN, which must not reach
    // the camera's position.
    if (!std::isfinite(d)) {
        engine::Log::Error("camera jumped!");
        return;
    }
    MoveCamera(d);
    // Stored before ClampCamera, which resets it when the view has hit an end, so no glide pushes
    // further outwards.
    _panVelocity = {d, 0.0f, 0.0f};
    ClampCamera();
    StopShake();
}

// Acts only while nothing is pressed. One notch down, with y at -1, moves the view right by 0.5,
// and the cleared velocity keeps it from gliding on.
void CameraController::WheelStep() {
    const Vector2 wheel = Input::mouseScrollDelta();
    if (_canDragScene || (wheel.x == 0.0f && wheel.y == 0.0f)) return;
    // Scrolling down or right moves the view right, as a page reads.
    const float d = (wheel.x - wheel.y) * kWheelPanStep;
    _clampSpeed = 10.0f;
    _panVelocity = {};
    MoveCamera(d);
    ClampCamera();
    StopShake();
}

void CameraController::InertiaStep() {
    if (_panVelocity.Magnitude() < kMinPanVelocity) _panVelocity = {};
    if (_panVelocity.SqrMagnitude() < 1e-12f) return;
    // The velocity loses a share of 2 times the frame time: at 60 frames per second 0.30 becomes
    // 0.29. The upper limit stops a frame longer than half a second from reversing the direction.
    const float t = std::clamp(2.0f * engine::Time::deltaTime, 0.0f, 1.0f);
    _panVelocity = _panVelocity * (1.0f - t);
    MoveCamera(_panVelocity.x);
    ClampCamera();
}

// With an orthographic size of 5 and a height of 1000 pixels this gives 0.01. Callers must have
// checked MainCamera; a height of 0 gives 0.
float CameraController::UnitsPerPixel() const {
    const int h = MainCamera->PixelHeight();
    return h > 0 ? 2.0f * MainCamera->orthographicSize / static_cast<float>(h) : 0.0f;
}

void CameraController::MoveCamera(float dx) {
    if (MainCamera == nullptr || dx == 0.0f) return;
    engine::Transform& t = MainCamera->GetTransform();
    t.localPosition.x += dx;
}

// Compares the screen positions of the two end markers with a band of 100 pixels at each edge. A
// marker beyond its band is snapped back to the band's edge; one inside the band is eased off the
// screen over the following frames, but not while a finger is panning. With 0.01 units per pixel,
// a left marker at pixel 150 moves the camera by 0.5 at once, then the remaining 1.0 is eased at
// _clampSpeed units per second.
void CameraController::ClampCamera() {
    if (MainCamera == nullptr || !_hasClamps) return;
    const float k = UnitsPerPixel();
    if (k <= 0.0f) return;
    const float band = _cameraClampPadding;
    const float dt = engine::Time::deltaTime;
    const float W = static_cast<float>(MainCamera->PixelWidth());
    auto screenX = [this](float worldX) {
        const Vector3 camera = MainCamera->GetTransform().Position();
        return MainCamera->WorldToScreenPoint({worldX, camera.y, camera.z}).x;
    };

    // A field narrower than the view between the two bands cannot keep both ends on their
    // bands: centre it and stop.
    if ((_clampRightX - _clampLeftX) / k < W - 2.0f * band) {
        // For example, a field of 10 units at 0.01 units per pixel covers 1000 pixels, less than
        // the 1080 between the bands of a 1280 pixel view.
        const float mid = 0.5f * (_clampLeftX + _clampRightX);
        MoveCamera(mid - MainCamera->GetTransform().Position().x);
        _outOfLeftBoundary = _outOfRightBoundary = false;
        _panVelocity = {};
        RaisePanNotifications();
        return;
    }

    // The easing steps stop where the marker leaves the screen, so a long frame cannot carry the
    // view beyond the end.
    // A snapped marker lands on the band's edge give or take rounding: that counts as inside.
    constexpr float kSlack = 0.01f;
    const float b = screenX(_clampLeftX);
    if (b > 0.0f && b <= band + kSlack) {
        _outOfLeftBoundary = true;
        if (!_isPanningScene) {
            const float rest = k * b;
            MoveCamera(std::min(dt * _clampSpeed, rest));
            // At the edge the marker is off screen: done, without creeping on by rounding.
            if (dt * _clampSpeed >= rest) _outOfLeftBoundary = false;
            _panVelocity = {};
        }
    } else if (b > band + kSlack) {
        MoveCamera(k * (b - band));
        _outOfLeftBoundary = true;
        _panVelocity = {};
    } else {
        _outOfLeftBoundary = false;
    }

    // Measured after the left side's correction, because screenX reads the camera's current
    // position.
    const float c = screenX(_clampRightX);
    if (c >= W - band - kSlack && c < W) {
        _outOfRightBoundary = true;
        if (!_isPanningScene) {
            const float rest = k * (W - c);
            MoveCamera(-std::min(dt * _clampSpeed, rest));
            if (dt * _clampSpeed >= rest) _outOfRightBoundary = false;
            _panVelocity = {};
        }
    } else if (c < W - band - kSlack) {
        MoveCamera(k * (band + c - W));
        _outOfRightBoundary = true;
        _panVelocity = {};
        // Raised only when the view was pulled beyond the right band, not while it eases back
        // within it.
        OnCameraReachedRight.Raise();
    } else {
        _outOfRightBoundary = false;
    }
    RaisePanNotifications();
}

void CameraController::RaisePanNotifications() {
    OnUpdateScenePan.Raise();
    if (GameOverlayWindowCtrl::instance != nullptr) GameOverlayWindowCtrl::instance->OnUpdateScenePan();
}

void CameraController::ClampLeft() {
    if (MainCamera == nullptr || !_hasClamps) return;
    const Vector3 camera = MainCamera->GetTransform().Position();
    const float b = MainCamera->WorldToScreenPoint({_clampLeftX, camera.y, camera.z}).x;
    // Acts only when the left end is off screen: at pixel -300 with 0.01 units per pixel the
    // camera moves by -4, which puts the end at pixel 100.
    if (b < 0.0f) MoveCamera(UnitsPerPixel() * (b - _cameraClampPadding));
    if (SceneController::instance != nullptr) SceneController::instance->OnUpdateScenePan();
}

// Places the left end on the band's edge, then sets the flag so that Update eases it out at 1 unit
// per second. The slow speed lasts until the next pan or wheel step sets it back to 10. ClampLeft
// does nothing without clamps, so they must be set before this is called.
void CameraController::MoveCameraToMission() {
    _clampSpeed = 1.0f;
    ClampLeft();
    _outOfLeftBoundary = true;
}

void CameraController::OnMissionLoaded() {
    MoveCameraToMission();
    _panVelocity = {};
}

void CameraController::ShakeCamera(float amount, float duration, float delay) {
    shakeAmount = amount;
    shakeDuration = duration;
    _delay = delay;
    // A running shake takes the new amount and duration at once and ignores the delay. Requesting
    // it again would record a shaken position as the rest position.
    if (!isShaking) _shakeRequested = true;
}

void CameraController::ShakeStep() {
    const float dt = engine::Time::deltaTime;
    if (_shakeRequested) {
        if (_delay > 0.0f) {
            _delay -= dt;
            return;
        }
        _shakeRequested = false;
        // Recorded when the shake begins, after the delay, so movement of the rig during the delay
        // is kept.
        _originalPos = GetTransform().localPosition;
        isShaking = true;
    }
    if (!isShaking) return;
    if (shakeDuration > 0.01f) {
        // A point inside the unit sphere.
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        Vector3 p;
        // Draws again until the point of the cube lies within the sphere, which spreads the
        // offsets evenly in all directions.
        do {
            p = {unit(_shakeRandom), unit(_shakeRandom), unit(_shakeRandom)};
        } while (p.SqrMagnitude() > 1.0f);
        // Offsets start from the rest position, so they do not add up from frame to frame.
        GetTransform().localPosition = _originalPos + p * shakeAmount;
        shakeDuration -= dt;
        return;
    }
    StopShake();
}

void CameraController::StopShake() {
    // The rest position is valid only during a shake; restoring it at other times would throw the
    // rig back to an old place. A request still waiting for its delay is dropped too.
    if (isShaking) GetTransform().localPosition = _originalPos;
    isShaking = false;
    _shakeRequested = false;
    shakeDuration = 0.0f;
}

void CameraController::MoveCameraToPoint(Vector3 point, float time) {
    const Vector3 target{point.x, 1.5f, GetTransform().localPosition.z};
    _moveTween = {true, GetTransform().localPosition, target, 0.0f, time};
    // Applies the jump within this call instead of at the next Update. A zoom in progress advances
    // by one frame time as well.
    if (time <= 0.0f) TweenStep();
}

void CameraController::ZoomCamera(float zoomFactor, float time) {
    if (MainCamera == nullptr) return;
    const float from = MainCamera->orthographicSize;
    // The factor is the target orthographic size itself, not a multiplier, so smaller values show
    // less of the field. The tween carries it in x.
    _zoomTween = {true, {from, 0.0f, 0.0f}, {zoomFactor, 0.0f, 0.0f}, 0.0f, time};
    if (time <= 0.0f) TweenStep();
}

void CameraController::FocusCamera(Vector3 point, float time) {
    MoveCameraToPoint(point, time);
    ZoomCamera(1.0f, time);
}

void CameraController::TweenStep() {
    auto advance = [](Tween& tween) {
        tween.elapsed += engine::Time::deltaTime;
        // A time of zero or less counts as finished, which also avoids dividing by it. The limit
        // of 1 makes a late last frame end at the target rather than beyond it.
        const float t = tween.time <= 0.0f ? 1.0f : std::min(tween.elapsed / tween.time, 1.0f);
        if (t >= 1.0f) tween.active = false;
        return tween.from + (tween.to - tween.from) * EaseInOutQuart(t);
    };
    if (_moveTween.active) GetTransform().localPosition = advance(_moveTween);
    if (_zoomTween.active && MainCamera != nullptr) MainCamera->orthographicSize = advance(_zoomTween).x;
}

void CameraController::OnBeginDragUIBehaviour() {
    _isDraggingUIBehaviour = true;
    // Without the cancel, an older timer would lift the block early: with reports at 0 and 0.8
    // seconds it must last until 1.8, not 1.0.
    CancelInvoke("LiftUIDragBlock");
    Invoke(
        "LiftUIDragBlock", [this] { _isDraggingUIBehaviour = false; }, 1.0f);
}
