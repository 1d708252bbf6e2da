#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
namespace anim {
class ArmatureComponent;
}
}  // namespace engine

class PooledEffect;
class ProjectileCtrl;

// The animated unit preview of the troop screens: while shown it plays one of its animations at
// random for 3 to 5 s at a time; "Attack" also fires the unit's attack effects and sound at its
// hit speed.
class SceneItemPixelUIPrefabCtrl : public engine::Component {
public:
    int itemId = 0;
    // The unit's armature (none: the preview only fires effects).
    engine::anim::ArmatureComponent* Armature = nullptr;
    engine::GameObject* GunPoint = nullptr;
    std::vector<std::string> animations{"Idle", "Attack", "Run"};
    // Sorting order of the effects it shows.
    int effectsOrder = 100;

    // Restarts the play routine.
    void Play();

    void _StartAttackLoop();
    void _StopAttackLoop();
    void _PlayAttackFX();
    void _StopAttackFX();
    void _PutAllRenderOrderUp(engine::GameObject* object) const;

    // The animation the play routine picked last.
    const std::string& CurrentPick() const { return _pick; }
    int AttackEffectsFired() const { return _attacks; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine PlayRoutine();
    engine::Routine AttackLoop();
    // Plays `name` endlessly on the armature from a random point of it (unchanged when it already
    // plays that).
    void PlayEndlessly(const std::string& name, bool keepIfPlaying);

    engine::Ref<PooledEffect> _attackFXParticleItem;
    // The showing of the remembered effect: once it went back and was shown again it is not ours.
    int _attackFXLife = 0;
    engine::Ref<ProjectileCtrl> _attackFXProjectileItem;
    engine::RoutineHandle _attackLoopRoutine;
    engine::RoutineHandle _coroutine;
    std::string _pick;
    int _attacks = 0;
    // Its own source: previews leave the battle's random sequence alone.
    std::minstd_rand _random{11u};
};
