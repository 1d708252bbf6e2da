#pragma once

#include "engine/core/Component.h"

class SceneItemBaseCtrl;

// The unit's UI hook (health bar and floating texts; neither is shown in this build).
class SceneItemUIHelperCtrl : public engine::Component {
public:
    SceneItemBaseCtrl* _parent = nullptr;

    void SetParent(SceneItemBaseCtrl* parent) { _parent = parent; }
    void OnUnitKilled() {}
    void Unload() {}
};
