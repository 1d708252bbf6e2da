#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// Trench art at a trench point: a trench in campaign and custom battles, a roadblock in boss
// missions, nothing in challenges. The look is chosen when the art is created.
class TrenchItemCtrl : public engine::Component {
public:
    engine::GameObject* TrenchContainer = nullptr;
    engine::GameObject* RoadblockContainer = nullptr;
    // Set by the stage on roadblock points of boss stages.
    bool roadblock = false;

    void ChooseLook();

protected:
    void Awake() override { ChooseLook(); }
};
