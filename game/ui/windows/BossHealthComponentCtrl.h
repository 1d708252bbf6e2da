#pragma once

#include "engine/core/Component.h"

class SceneItemBaseCtrl;

// The HUD's boss health bar.
class BossHealthComponentCtrl : public engine::Component {
public:
    virtual void SetData(SceneItemBaseCtrl* /*boss*/) {}
    virtual void Refresh() {}
};
