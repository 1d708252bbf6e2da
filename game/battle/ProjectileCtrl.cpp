/*
 * Flies one shot from its launch position to a target point. SetData stores the target and starts
 * _WaitAndFire, which waits out the wind-up, fixes the start position and arrival time and lets
 * Update begin moving the object. Update ends the flight by calling OnArrived once the clock
 * reaches that time. The firing unit is a pooled object, so its life number is checked before each
 * later use.
 */
#include "battle/ProjectileCtrl.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleEvents.h"
#include "battle/BattleVisuals.h"
#include "battle/SceneItemBaseCtrl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using engine::Vector3;

namespace {

float Now() {
    return static_cast<float>(engine::Time::time);
}

void Show(engine::GameObject* object, bool on) {
    if (object != nullptr) object->SetActive(on);
}

}  // namespace

void ProjectileCtrl::_Prepare(const Data::ProjectileItemData* projectile, Vector3 targetPoint) {
    itemData = projectileItem = projectile;
    trailsEmitting = false;
    Show(SpriteRenderer, false);
    Show(Particles, false);
    Show(SmokeTrailParticle, false);
    animatorEnabled = true;
    // Keeps Update idle until the wind-up is over, as the start position and arrival time are not
    // valid before that.
    projectileStarted = false;
    arrived = false;
    target = targetPoint;
}

void ProjectileCtrl::SetData(const Data::ProjectileItemData* projectile, SceneItemBaseCtrl* firingUnit,
                             Vector3 targetPoint) {
    _Prepare(projectile, targetPoint);
    parent = firingUnit;
    parentLife = firingUnit != nullptr ? firingUnit->lifeCounter : 0;
    // Taken at firing time, so the blast can still be computed if the unit's life ends before the
    // impact.
    attacker = firingUnit != nullptr && firingUnit->AttackHelper != nullptr
                   ? firingUnit->AttackHelper->Snapshot()
                   : AttackerSnapshot{};
    // Until the wind-up ends, the shell waits where the gun is.
    if (firingUnit != nullptr && firingUnit->RenderHelper != nullptr)
        GetGameObject()->transform.SetPosition(firingUnit->RenderHelper->GetGunPointPosition());
    // Ends a launch still waiting from an earlier SetData, which would otherwise launch the shot a
    // second time.
    StopCoroutine(_fireRoutine);
    _fireRoutine = StartCoroutine(_WaitAndFire());
}

void ProjectileCtrl::SetData(const Data::ProjectileItemData* projectile, Vector3 position,
                             Vector3 targetPoint) {
    _Prepare(projectile, targetPoint);
    parent = nullptr;
    attacker = {};
    GetGameObject()->transform.SetPosition(position);
    StopCoroutine(_fireRoutine);
    _fireRoutine = StartCoroutine(_WaitAndFire());
}

bool ProjectileCtrl::_FiringUnitInLife() const {
    // The pointer alone is not enough: the same object may by now be living another life with a
    // different counter.
    return parent != nullptr && parent->IsInLife(parentLife);
}

engine::Routine ProjectileCtrl::_WaitAndFire() {
    co_await engine::WaitForSeconds(itemData != nullptr ? itemData->entryTime : 0.0f);
    // The gun point is read again because the unit may have moved during the wind-up; if its life
    // is over, the shot leaves from where it was placed.
    if (_FiringUnitInLife() && parent->RenderHelper != nullptr) {
        startPosition = parent->RenderHelper->GetGunPointPosition();
    } else {
        startPosition = GetGameObject()->transform.Position();
    }
    GetGameObject()->transform.SetPosition(startPosition);
    const float speed = itemData != nullptr ? itemData->speed : 0.0f;
    // Without a usable speed the shot lands on its first flight frame instead of never.
    const float flight =
        speed > 0.0f && std::isfinite(speed) ? std::fabs(target.x - startPosition.x) / speed : 0.0f;
    timeOfArrival = Now() + flight;
    projectileStarted = true;
    Show(SpriteRenderer, true);
    Show(Particles, true);
    Show(SmokeTrailParticle, true);
    co_await engine::WaitForSeconds(0.1f);
    trailsEmitting = true;
    if (itemData != nullptr && !itemData->attackSound.empty())
        BattleEvents::OnSound.Raise(itemData->attackSound, false, 0.5f);
}

void ProjectileCtrl::Update() {
    if (!projectileStarted || itemData == nullptr) return;
    engine::Transform& transform = GetGameObject()->transform;
    const Vector3 old = transform.Position();
    const float v = itemData->speed > 0.0f && std::isfinite(itemData->speed) ? itemData->speed : 0.0f;
    const float dt = engine::Time::deltaTime;
    const float d = target.x - startPosition.x;
    float x = old.x;
    float travelled;
    // Snaps to the target when the remaining distance fits into this frame's step, so the shot
    // cannot overshoot and turn back.
    if (v <= 0.0f || std::fabs(target.x - x) <= v * dt) {
        x = target.x;
        travelled = d;
    } else {
        x += (target.x > x ? 1.0f : -1.0f) * v * dt;
        travelled = x - startPosition.x;
    }
    float y;
    // A target straight above or below the start has no horizontal way to measure, so the division
    // is avoided and the height is set directly.
    if (d != 0.0f) {
        const float s = std::clamp(travelled / d, 0.0f, 1.0f);
        // The straight line plus the arc. From (0, 0) to (10, 0) with height 3, x = 5 gives s =
        // 0.5 and y = 3; at s = 1 the arc is 0 and y is the target's.
        y = startPosition.y + (target.y - startPosition.y) * s + ArcHeight(itemData->height, s);
    } else {
        y = target.y;
    }
    const Vector3 next{x, y, old.z};
    if (itemData->alignWithDirection) {
        const Vector3 step = next - old;
        const float length = step.Magnitude();
        // A step this short has no usable direction, so the last rotation stays.
        if (length >= 0.00001f)
            transform.SetRotationZ(std::atan2(step.y, step.x) * 180.0f / 3.14159265358979f);
    }
    transform.SetPosition(next);
    // The clock decides the impact, not the position: a shot that has reached the target early
    // stays there until its time.
    if (Now() >= timeOfArrival) OnArrived();
}

void ProjectileCtrl::OnArrived() {
    // Public, so it may be called more than once; the flag lets only the first call blast and
    // schedule the destruction.
    if (arrived) return;
    arrived = true;
    animatorEnabled = false;
    Show(SpriteRenderer, false);
    Show(Particles, false);
    projectileStarted = false;
    if (_FiringUnitInLife()) {
        if (parent->AttackHelper != nullptr) parent->AttackHelper->OnArrivedProjectile(target);
    } else if (parent != nullptr) {
        // The unit's pooled object may already be someone else: blast with what fired the shot.
        SceneItemAttackHelperCtrl::ArrivedProjectileWithout(attacker, target);
    }
    engine::Destroy(GetGameObject(), kDestroyDelay);
}
