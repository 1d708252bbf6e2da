#pragma once

#include "engine/core/Component.h"

class SceneItemBaseCtrl;

// The unit's special component (generators, time bombs).
class SceneItemSpecialHelperCtrl : public engine::Component {
public:
    SceneItemBaseCtrl* _parent = nullptr;

    void SetParent(SceneItemBaseCtrl* parent) { _parent = parent; }
    void OnUnitKilled() {}
    void Unload() { StopAllCoroutines(); }
};
