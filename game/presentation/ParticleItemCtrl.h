#pragma once

#include "engine/core/Component.h"

class NamedPoolArray;

// A pooled particle effect. It returns itself to its pool when its time is up.
class ParticleItemCtrl : public engine::Component {
public:
    // The particle system's own duration, used for a time of -1.
    float duration = 1.0f;
    // Counts the times the effect was shown; a holder compares it before stopping the effect.
    int lifeCounter = 0;
    // The pools it was taken from and goes back to; with none it is only hidden.
    NamedPoolArray* pool = nullptr;

    // Returns the effect to its pool after `time` seconds of game time (-1: its own duration).
    void KillAfter(float time);
    // Returns it at once.
    void Kill();

private:
    engine::RoutineHandle _killRoutine;
};
