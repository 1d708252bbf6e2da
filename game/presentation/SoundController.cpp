#include "presentation/SoundController.h"

#include "engine/log/Log.h"

void SoundController::Awake() { instance = this; }

void SoundController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SoundController::Init() { engine::Log::Info("SoundController.Init"); }
