#include "presentation/CameraController.h"

#include "battle/BattleEvents.h"
#include "battle/SceneController.h"
#include "battle/StageItemBaseCtrl.h"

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
    _events.Add(OnUpdateScenePan, this, [] {
        if (SceneController::instance != nullptr) SceneController::instance->OnUpdateScenePan();
    });
    _events.Add(OnTapGround, this, [](CameraEvent e) {
        if (SceneController::instance != nullptr && SceneController::instance->stage != nullptr)
            SceneController::instance->stage->OnTapGround(e.position);
    });
}

void CameraController::OnDestroy() {
    _events.Clear();
    if (instance == this) instance = nullptr;
}
