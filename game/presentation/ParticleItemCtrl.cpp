/*
 * Gives a pooled effect a timed end: a coroutine waits, then returns the object to its pool, or
 * just deactivates it when it has none.
 */
#include "presentation/ParticleItemCtrl.h"

#include "battle/ObjectPool.h"
#include "engine/core/GameObject.h"

namespace {

engine::Routine KillLater(ParticleItemCtrl* particle, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    particle->Kill();
}

}  // namespace

void ParticleItemCtrl::KillAfter(float time) {
    // Marks a new life, so a holder of an older one can tell that the object was reused.
    ++lifeCounter;
    StopCoroutine(_killRoutine);
    _killRoutine = StartCoroutine(KillLater(this, time < 0.0f ? duration : time));
}

void ParticleItemCtrl::Kill() {
    StopCoroutine(_killRoutine);
    if (pool != nullptr) {
        pool->Return(GetGameObject());
    } else {
        GetGameObject()->SetActive(false);
    }
}
