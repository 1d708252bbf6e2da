#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

class SceneItemBaseCtrl;

// An element of a stage template that places an enemy attack building a set time after the stage
// starts running.
class AttackBuildingInstantiatorCtrl : public engine::Component {
public:
    // The unit to place; -1 places nothing.
    int buildingId = -1;
    float instantiationTime = 0.0f;
    engine::Ref<SceneItemBaseCtrl> _itemInstance;

protected:
    void Start() override;

private:
    engine::Routine _PlaceLater();
};
