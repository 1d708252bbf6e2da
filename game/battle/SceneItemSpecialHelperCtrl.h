#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class SceneItemBaseCtrl;

// The special component of a unit whose record has a special-item time: the generator that makes
// money-bonus pickups and the time bomb that goes off three times.
class SceneItemSpecialHelperCtrl : public engine::Component {
public:
    SceneItemBaseCtrl* _parent = nullptr;
    float startTime = 0.0f;
    bool bonusMoneyIsReady = false;
    bool timeBombExploded = false;

    void SetParent(SceneItemBaseCtrl* parent);
    void Init();
    void OnUnitKilled() {}
    void Unload();

protected:
    void Update() override;

private:
    void _UpdateGenerator();
    void _UpdateTimeBomb();
    engine::RoutineHandle _timeBombRoutine;
};
