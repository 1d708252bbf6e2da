#pragma once

#include "battle/SceneItemAttackHelperCtrl.h"
#include "data/CampaignRecords.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"
#include "engine/routine/Routine.h"

class SceneItemBaseCtrl;

namespace engine {
class GameObject;
}

// A shell, rocket or bomb on a time-based arc from a gun point to a target point. On impact it
// hands the point back to the firing unit's attack component, which blasts there. Projectiles are
// never reused: the object is destroyed 5 s after the impact, leaving its trails time to fade.
class ProjectileCtrl : public engine::Component {
public:
    static constexpr float kDestroyDelay = 5.0f;

    const Data::ProjectileItemData* projectileItem = nullptr;
    // Template parts: the picture, the flight effects; trails emit while `trailsEmitting`.
    engine::GameObject* SpriteRenderer = nullptr;
    engine::GameObject* Particles = nullptr;
    engine::GameObject* SmokeTrailParticle = nullptr;
    bool trailsEmitting = false;
    bool animatorEnabled = true;
    const Data::ProjectileItemData* itemData = nullptr;
    bool projectileStarted = false;
    // The firing unit, with the life it fired in; null for a free shot.
    SceneItemBaseCtrl* parent = nullptr;
    int parentLife = 0;
    AttackerSnapshot attacker;
    engine::Vector3 target;
    engine::Vector3 startPosition;
    float timeOfArrival = 0.0f;
    bool arrived = false;

    // A shot from the unit's gun point.
    void SetData(const Data::ProjectileItemData* projectile, SceneItemBaseCtrl* firingUnit,
                 engine::Vector3 target);
    // A free shot from a given position (nobody is told of the impact).
    void SetData(const Data::ProjectileItemData* projectile, engine::Vector3 position,
                 engine::Vector3 target);
    void OnArrived();
    // The arc: the height above the start-to-target line at a fraction s of the way.
    static float ArcHeight(float height, float s) { return 4.0f * height * s * (1.0f - s); }

protected:
    void Update() override;

private:
    void _Prepare(const Data::ProjectileItemData* projectile, engine::Vector3 target);
    engine::Routine _WaitAndFire();
    bool _FiringUnitInLife() const;
    engine::RoutineHandle _fireRoutine;
};
