/*
 * Keeps a weather layer at a fixed horizontal offset from the main camera by listening to the
 * camera controller's pan event, from Init until the layer is destroyed.
 */
#include "presentation/RainItemCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "presentation/CameraController.h"

void RainItemCtrl::Init() {
    initialPositionX = GetTransform().Position().x;
    // Guarded so that a second Init does not subscribe again.
    if (!_initialised && CameraController::instance != nullptr) {
        _camera = CameraController::instance;
        _camera.Get()->OnUpdateScenePan.Add([this] { OnUpdateScenePan(); }, this);
    }
    _initialised = true;
    OnUpdateScenePan();
}

void RainItemCtrl::Start() {
    if (!_initialised) Init();
}

void RainItemCtrl::OnDestroy() {
    // The camera may already be gone when the whole scene is torn down.
    if (CameraController* camera = _camera.Get()) camera->OnUpdateScenePan.RemoveOwner(this);
}

void RainItemCtrl::OnUpdateScenePan() {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) return;
    engine::Vector3 p = GetTransform().Position();
    // Computed from the stored start, so pans do not add up: start 3 with the camera at 5 gives 8.
    p.x = initialPositionX + camera->GetTransform().Position().x;
    GetTransform().SetPosition(p);
}
