#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/image/Color32.h"

class SceneItemBaseCtrl;
class HealthBarPrefabCtrl;

namespace engine {
class GameObject;
}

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

// A unit's health bar piece from the unit-UI pool.
class HealthBarPrefabCtrl : public engine::Component {
public:
    // Back to the unit-UI pool of its template.
    void Return();
};
