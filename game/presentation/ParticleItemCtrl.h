#pragma once

#include "battle/BattleVisuals.h"
#include "engine/routine/Routine.h"

// A pooled particle effect. It returns itself to its pool when its time is up.
class ParticleItemCtrl : public PooledEffect {
public:
    void KillAfter(float time) override;
    void Kill() override;

private:
    engine::RoutineHandle _killRoutine;
};
