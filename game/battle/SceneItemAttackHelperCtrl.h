#pragma once

#include "engine/core/Component.h"

class SceneItemBaseCtrl;

// The unit's fire rhythm and target choice. The walk reads its reload and cooldown flags.
class SceneItemAttackHelperCtrl : public engine::Component {
public:
    bool onReload = false;
    bool onCooldown = false;
    SceneItemBaseCtrl* _parent = nullptr;

    void SetParent(SceneItemBaseCtrl* parent) { _parent = parent; }
    void Init() {
        onReload = false;
        onCooldown = false;
    }
    void Unload() { StopAllCoroutines(); }
};
