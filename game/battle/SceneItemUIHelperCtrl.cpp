/*
 * Mirrors a unit's UI container by its side and draws its health bar as a coloured filler scaled
 * in width. The unit helper holds the bar only as a pointer: a kill returns it to the pool through
 * SceneController, while Unload clears the container and forgets the bar.
 */
#include "battle/SceneItemUIHelperCtrl.h"

#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "progress/UtilsScene.h"

void SceneItemUIHelperCtrl::SetParent(SceneItemBaseCtrl* parent) {
    _parent = parent;
    Init();
}

void SceneItemUIHelperCtrl::Init() {
    if (UIContainer == nullptr || _parent == nullptr) return;
    UIContainer->transform.localScale = {_parent->isEnemy ? -1.0f : 1.0f, 1.0f, 1.0f};
}

void SceneItemUIHelperCtrl::OnUnitKilled() {
    if (_healthBar != nullptr && _healthBar->IsAlive()) _healthBar->Return();
    // Forgotten after its return, so a second call cannot return the same bar twice.
    _healthBar = nullptr;
}

void SceneItemUIHelperCtrl::Unload() {
    if (UIContainer != nullptr) Utils::ClearAllChildren(UIContainer);
    _healthBar = nullptr;
}

void HealthBarPrefabCtrl::Return() {
    if (SceneController::instance != nullptr) SceneController::instance->ReturnSceneItemUI(GetGameObject());
}

void HealthBarPrefabCtrl::SetData(SceneItemBaseCtrl* unit) {
    _parent = unit;
    if (FillerSpriteRenderer != nullptr && unit != nullptr)
        FillerSpriteRenderer->color = unit->isEnemy ? enemyColor : userColor;
    Refresh();
}

void HealthBarPrefabCtrl::Refresh() {
    const SceneItemBaseCtrl* unit = _parent.Get();
    if (FillerSpriteRenderer == nullptr || unit == nullptr || unit->itemData == nullptr) return;
    const int full = unit->itemData->healthPoints;
    // The casts avoid integer division: 30 of 120 health gives 0.25, and with a full width of 2
    // the filler's scale becomes 0.5.
    const float share = full > 0 ? static_cast<float>(unit->healthPoints) / static_cast<float>(full) : 0.0f;
    FillerSpriteRenderer->GetTransform().localScale.x = share * fillerFullWidth;
}
