#include "battle/SceneController.h"

#include "engine/log/Log.h"

void SceneController::Awake() { instance = this; }

void SceneController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SceneController::Init() { engine::Log::Info("SceneController.Init"); }
