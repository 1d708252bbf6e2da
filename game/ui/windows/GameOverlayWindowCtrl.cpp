#include "ui/windows/GameOverlayWindowCtrl.h"

#include "engine/core/GameObject.h"

void GameOverlayWindowCtrl::Awake() { instance = this; }

void GameOverlayWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameOverlayWindowCtrl::Close() {
    if (instance == this) instance = nullptr;
    engine::Destroy(GetGameObject());
}
