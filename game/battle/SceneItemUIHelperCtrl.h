#pragma once

#include <string>

#include "battle/BattleVisuals.h"
#include "engine/core/Component.h"
#include "engine/image/Color32.h"
#include "engine/render/Color.h"

class SceneItemBaseCtrl;
class HealthBarPrefabCtrl;

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

// The unit's UI hook: the container of its UI pieces, mirrored for enemy units, and the hooks of a
// health bar and floating texts (neither is shown in this build).
class SceneItemUIHelperCtrl : public engine::Component {
public:
    engine::GameObject* UIContainer = nullptr;
    SceneItemBaseCtrl* _parent = nullptr;
    HealthBarPrefabCtrl* _healthBar = nullptr;

    void SetParent(SceneItemBaseCtrl* parent);
    void Init();
    void OnUnitKilled();
    void Unload();
    void ShowRaisingText(const std::string& /*text*/, engine::Color32 /*color*/,
                         const std::string& /*iconName*/, float /*time*/, bool /*isBig*/) {}
    void RefreshHealthBar() {}
};

// A unit's health bar piece from the unit-UI pool (never shown in this build).
class HealthBarPrefabCtrl : public SceneItemUICtrl {
public:
    engine::SpriteRenderer* FillerSpriteRenderer = nullptr;
    // The filler's width at full health.
    float fillerFullWidth = 1.0f;
    engine::Color enemyColor{0.8f, 0.25f, 0.2f};
    engine::Color userColor{0.35f, 0.7f, 0.3f};

    // Keeps the unit, colours the filler by its side and refreshes.
    void SetData(SceneItemBaseCtrl* unit);
    // The filler's width: health over the record's health, of the full width (none for a record
    // without health points).
    void Refresh();
    // Back to the unit-UI pool of its template.
    void Return();

private:
    engine::Ref<SceneItemBaseCtrl> _parent;
};
