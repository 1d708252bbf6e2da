/*
 * Runs one unit's attacks: Update checks that battle and unit are ready, KindOf picks a path from
 * the unit's record, and that path finds targets and deals damage. Ground units are paced by
 * reload, attack and cooldown timers and hit through Attack; barrages and aircraft runs fire while
 * a coroutine holds a flag up. Area damage meets in SplashAttackOnPoint, which works from a
 * snapshot so a blast needs no living attacker. Searches ask a side's index for candidates by x,
 * test them again, then restore pool order. SetParent must come first, as it resets the state of a
 * previous life.
 */
#include "battle/SceneItemAttackHelperCtrl.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleEvents.h"
#include "battle/BattleVisuals.h"
#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/SceneItemWalkHelperCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/UnitIndex.h"
#include "battle/WaypointsHelperCtrl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/random/Random.h"

using engine::Vector3;
using Id = Data::SceneItemIDs;

namespace {

constexpr int IdOf(Id id) {
    return static_cast<int>(id);
}

float Now() {
    return static_cast<float>(engine::Time::time);
}

float Dt() {
    return engine::Time::deltaTime;
}

// The render helper's own random draw offset lies within this of 0 along x.
constexpr float kWidestRandomDrawOffsetX = 0.25f;

void Shake() {
    // The shake of explosions.
    BattleEvents::OnShake.Raise(0.1f, 0.5f, 0.0f);
}

void SetState(SceneItemBaseCtrl* unit, Data::State state) {
    if (unit->RenderHelper != nullptr) unit->RenderHelper->SetState(state);
}

// Active, not a corpse, spawn shield over, a record with health: the tests every search starts with.
bool Targetable(const SceneItemBaseCtrl* unit) {
    return unit->ObjectActiveSelf() && !unit->waitingToUnload && unit->initialShieldEnded &&
           unit->itemData != nullptr && unit->itemData->healthPoints != 0 &&
           unit->itemData->isAttackableByUnits;
}

// _Units takes the side that is wanted, so the attacker's flag is inverted. The scene controller
// must exist by now; Update has checked that before any attack path runs.
const std::vector<SceneItemBaseCtrl*>& Foes(bool attackerIsEnemy) {
    return SceneController::instance->_Units(!attackerIsEnemy);
}

const UnitIndex& FoeIndex(bool attackerIsEnemy) {
    return SceneController::instance->_Index(!attackerIsEnemy);
}

// Every unit of `units` (a side's pool) whose slot its index puts near [lo, hi].
template <class Visit>
void ForEachNear(const std::vector<SceneItemBaseCtrl*>& units, const UnitIndex& index, float lo, float hi,
                 Visit&& visit) {
    const int size = static_cast<int>(units.size());
    // The index gives candidates near the interval, not exactly inside it, so each visitor has to
    // test the distance again. Slots past the end of the pool are dropped before they can be read.
    index.ForEachNear(lo, hi, [&](int slot) {
        if (slot < size) visit(units[static_cast<std::size_t>(slot)]);
    });
}

// The pool walks run from the last slot to the first; searches that collect from the index restore
// that order.
void InPoolOrderFromLast(std::vector<SceneItemBaseCtrl*>& units) {
    // Sorts by falling slot number: slots 2, 7, 4 become 7, 4, 2. The order in which the index
    // finds units must not decide who is hit first.
    std::sort(units.begin(), units.end(), [](const SceneItemBaseCtrl* a, const SceneItemBaseCtrl* b) {
        return a->PoolSlot() > b->PoolSlot();
    });
}

}  // namespace

// ---- Set-up ----

void SceneItemAttackHelperCtrl::SetParent(SceneItemBaseCtrl* parent) {
    // The parent is set before Init because Init reads range, hit speed and random parameter from
    // it.
    _parent = parent;
    Init();
}

void SceneItemAttackHelperCtrl::Init() {
    // Whatever a previous life left running ends here.
    StopAllCoroutines();
    // Stopping the routines is not enough; the handles must be emptied too. _UpdateAirRun starts a
    // run only when its handle is empty, so a stale one would keep a reused aircraft from ever
    // attacking.
    _doAttackForAirUnitsCoroutine = {};
    _doAttackForGranadeCoroutine = {};
    _doAttackForUserArtilleryCoroutine = {};
    _doAttackForFighterJetCoroutine = {};
    _doAttackForBomberCoroutine = {};
    _doAttackForAttackBuildingCoroutine = {};
    _airAttackStarted = _granadeStarted = false;
    _airAttackWaitTimeFinished = false;
    _gasAttackStarted = false;
    _attackCycle = 0;
    _lastHitTime = 0.0f;
    _radius = 0.0f;
    // The range is copied once per life. The single-target search and the trigger items use this
    // copy, while splash, gas and air strikes read the parent's current value.
    _attackRange = _parent != nullptr ? _parent->attackRange : 1.0f;
    const float recordHitSpeed =
        _parent != nullptr && _parent->itemData != nullptr ? _parent->itemData->hitSpeed : 0;
    // The parent's random parameter adds a tenth of its value to the interval: a hit speed of 1.5
    // with parameter 2 gives 1.7 seconds. Units with different parameters therefore do not strike
    // in step.
    _hitSpeed = recordHitSpeed + (_parent != nullptr ? _parent->randomParameter : 0.0f) * 0.1f;
    onReload = onCooldown = onAttack = false;
    reloadTimer = cooldownTimer = attackTimer = 0.0f;
    _isAttackStartedForBuilding = false;
    _isAttackStartedForUserArtillery = false;
    _isAttackStartedForFighterJet = false;
    _isAttackStartedForBomber = false;
    canAttack = true;
    isAttacking = false;
}

// Ends the two things that must not outlast the unit's time on the field: the running air strike
// and a gas attack already reported to the scene. Everything else is cleared by the next Init.
void SceneItemAttackHelperCtrl::Unload() {
    StopCoroutine(_doAttackForAirUnitsCoroutine);
    _doAttackForAirUnitsCoroutine = {};
    _EndGasAttack();
}

void SceneItemAttackHelperCtrl::_EndGasAttack() {
    // The flag makes each reported start end once, however many ways lead here; it is lowered
    // before the call so that a nested call does nothing.
    if (!_gasAttackStarted) return;
    _gasAttackStarted = false;
    if (SceneController::instance != nullptr && _parent != nullptr)
        SceneController::instance->OnGasAttackEnded(_parent->isEnemy);
}

// The order decides for records that fit several cases. Trigger items come first whatever their
// id, and BOMBER and FIGHTER_JET are tested before dragAndDrop so that such a record would still
// get its own run. GAS, USER_ARTILLERY and GRANADE count as an air strike if their record is
// drag-and-drop.
SceneItemAttackHelperCtrl::AttackKind SceneItemAttackHelperCtrl::KindOf(const Data::SceneItemData& record) {
    if (record.isTriggerItem) return AttackKind::TriggerItem;
    if (record.itemId == IdOf(Id::BOMBER)) return AttackKind::Bomber;
    if (record.itemId == IdOf(Id::FIGHTER_JET)) return AttackKind::FighterJet;
    if (record.dragAndDrop) return AttackKind::AirStrike;
    if (record.itemId == IdOf(Id::GAS)) return AttackKind::Gas;
    if (record.itemId == IdOf(Id::USER_ARTILLERY)) return AttackKind::UserArtillery;
    if (record.itemId == IdOf(Id::GRANADE)) return AttackKind::Granade;
    return AttackKind::Unit;
}

// Copies what a blast needs to know of its attacker, so damage can still be worked out once the
// unit is gone. Without a parent the record is null, which SplashAttackOnPoint takes as no damage.
AttackerSnapshot SceneItemAttackHelperCtrl::Snapshot() const {
    if (_parent == nullptr) return {};
    return {_parent->itemData, _parent->hitPoints, _parent->isEnemy};
}

// ---- The frame ----

void SceneItemAttackHelperCtrl::Update() {
    SceneController* manager = SceneController::instance;
    if (manager == nullptr || manager->War().warEnded || _parent == nullptr || _parent->itemData == nullptr)
        return;
    // Nothing advances while the game is paused or before the war starts. The reload and cooldown
    // timers are stepped below this point, so they stand still as well.
    if (!_parent->finishedEntry || manager->War().isPaused || !manager->warStarted || _parent->isDestroyed)
        return;
    // A unit with neither direct nor air damage has no attack to run. One of the two is enough, as
    // strikes may deal only air damage.
    if (_parent->hitPoints <= 0 && _parent->itemData->airHitPoints <= 0) return;
    switch (KindOf(*_parent->itemData)) {
        case AttackKind::TriggerItem:
            UpdateAttackForTriggerItems();
            break;
        case AttackKind::Bomber:
            UpdateAttackForBomber();
            break;
        case AttackKind::FighterJet:
            UpdateAttackForFighterJet();
            break;
        case AttackKind::AirStrike:
            UpdateAttackForAirUnits();
            break;
        case AttackKind::Gas:
            UpdateAttackForGas();
            break;
        case AttackKind::UserArtillery:
            UpdateAttackForUserArtillery();
            break;
        case AttackKind::Granade:
            UpdateAttackForGranade();
            break;
        case AttackKind::Unit:
            UpdateAttackForUnit();
            break;
    }
}

// Steps three timers and leaves the verdict in canAttack. With hitTime 3, cooldownTime 2 and a hit
// speed of 1, a unit strikes about once a second for 3 seconds and then rests for 2. It must run
// once per frame, since each call adds the frame's time.
void SceneItemAttackHelperCtrl::_CheckAttackConditions() {
    const Data::SceneItemData& record = *_parent->itemData;
    const float dt = Dt();
    canAttack = true;
    if (onReload) {
        reloadTimer += dt;
        // The reload lifts in the same frame it runs out, so the unit may strike at once.
        if (reloadTimer >= _hitSpeed) {
            onReload = false;
        } else {
            canAttack = false;
        }
    }
    if (onCooldown) {
        cooldownTimer += dt;
        if (cooldownTimer >= record.cooldownTime) onCooldown = false;
        // Unlike the reload, the cooldown still blocks in the frame in which it ends.
        canAttack = false;
    }
    if (onAttack) {
        attackTimer += dt;
        if (attackTimer >= record.hitTime) {
            onAttack = false;
            // A cooldown begun here is first tested in the next frame, because the cooldown step
            // above has already run. A record with no cooldownTime goes straight to its next
            // attack period.
            if (record.cooldownTime > 0.0f) {
                onCooldown = true;
                cooldownTimer = 0.0f;
            }
        }
    }
    // She never passes the test, so her update always takes the branch that asks the walk helper
    // to go on.
    if (record.itemId == IdOf(Id::SPY_GIRL)) canAttack = false;
}

// ---- Ground attack ----

void SceneItemAttackHelperCtrl::UpdateAttackForUnit() {
    const Data::SceneItemData& record = *_parent->itemData;
    _CheckAttackConditions();
    if (!canAttack) {
        // Between blows a walker is asked to move on, while a unit that cannot walk stays put and
        // shows the idle state only during its cooldown.
        if (!record.isWalkable) {
            if (onCooldown) SetState(_parent, Data::State::IDLE);
            return;
        }
        if (_parent->WalkHelper != nullptr) _parent->WalkHelper->StartWalk();
        return;
    }
    // A guard unit looks for no targets until it has reached its post.
    if (_parent->_IsGuardUnit() && !_parent->guardPositionReached) return;

    const std::vector<SceneItemBaseCtrl*>& foes = Foes(_parent->isEnemy);
    const UnitIndex& index = FoeIndex(_parent->isEnemy);
    const float x0 = _parent->GetPositionX();
    const bool enemy = _parent->isEnemy;
    const int id = record.itemId;
    // Enemies look left and the player's units look right. A foe at exactly the same x counts as
    // ahead for both, so units that meet can still fight.
    auto ahead = [enemy](float dx) { return enemy ? dx <= 0.0f : dx >= 0.0f; };
    auto walkOn = [this] {
        if (_parent->WalkHelper != nullptr) _parent->WalkHelper->StartWalk();
    };

    // A record with a splash radius strikes every valid foe in range at once; the others go on to
    // pick a single target below.
    if (record.splashAttackRadius > 0.0f) {
        const bool antiInfantry = id == IdOf(Id::SNIPER) || id == IdOf(Id::ARTILLERY) ||
                                  id == IdOf(Id::BAZOOKA) || id == IdOf(Id::M4_SHERMAN);
        // A trench gives a reach of 9, except to the sniper, which keeps its own range.
        const float range = _parent->isInTrench && id != IdOf(Id::SNIPER) ? 9.0f : _parent->attackRange;
        std::vector<SceneItemBaseCtrl*> targets;
        // Only the half of the range that lies ahead is asked for. An enemy at x 20 with range 6
        // searches 14 to 20; a player's unit there searches 20 to 26.
        ForEachNear(foes, index, enemy ? x0 - range : x0, enemy ? x0 : x0 + range,
                    [&](SceneItemBaseCtrl* foe) {
                        const float dx = foe->GetPositionX() - x0;
                        if (!ahead(dx) || std::fabs(dx) > range) return;
                        if (!Targetable(foe) || !foe->finishedEntry) return;
                        if (record.isAttackBuilding && foe->itemData->isVehicle) return;
                        if (antiInfantry && foe->itemData->isVehicle) return;
                        if (record.attackTrenchOnly && !foe->isInTrench) return;
                        targets.push_back(foe);
                    });
        // Targets are hit in the order of the pool walk.
        InPoolOrderFromLast(targets);
        if (!targets.empty()) {
            // A unit that fights from a trench holds its fire until it is in one. It returns
            // without touching its walk, so it can keep heading there.
            if (record.inTrenchAttack && !_parent->isInTrench) return;
            Attack(targets, true, true);
            return;
        }
        isAttacking = false;
        if (!_parent->isInTrench) walkOn();
        return;
    }

    const float now = Now();
    SceneItemBaseCtrl* affinityPick = nullptr;
    // Lower ranks are preferred. A rank of 100 or more can never be picked, and a ranked foe is
    // not considered by the time-based picks either.
    int affinityRank = 100;
    SceneItemBaseCtrl* firstUnaimed = nullptr;
    SceneItemBaseCtrl* longestUnaimed = nullptr;
    float longest = 0.0f;
    const bool skipsFarVehicles = id == IdOf(Id::BAZOOKA) || id == IdOf(Id::SNIPER);
    // No foe farther than this can be in range, whatever its kind: a Ghillie Man is in range up to
    // 4, any other foe up to the attacker's own range (a range that is not a number lets a foe
    // within 4 through).
    const float ownRange = _parent->isInTrench ? 9.0f : _attackRange;
    // The order of arguments matters: when ownRange is not a number, std::max returns its first
    // argument, 4, which keeps the search window finite.
    const float widestRange = index.SlotsHolding(IdOf(Id::GHILLIE_MAN)) > 0 || std::isnan(ownRange)
                                  ? std::max(4.0f, ownRange)
                                  : ownRange;
    // The picks as the walk from the last pool slot to the first makes them, in whatever order the
    // index hands the candidates out: a tie goes to the higher slot (the one the walk meets first),
    // and only the first unaimed pick is stamped, after the pass, as no candidate's time depends
    // on another's stamp.
    auto metFirst = [](const SceneItemBaseCtrl* a, const SceneItemBaseCtrl* b) {
        return b == nullptr || a->PoolSlot() > b->PoolSlot();
    };
    ForEachNear(
        foes, index, enemy ? x0 - widestRange : x0, enemy ? x0 : x0 + widestRange,
        [&](SceneItemBaseCtrl* foe) {
            const float dx = foe->GetPositionX() - x0;
            // Written as a negated "within" so that a distance that is not a number is rejected
            // instead of slipping through.
            if (!ahead(dx) || !(std::fabs(dx) <= widestRange)) return;
            if (!Targetable(foe)) return;
            if (record.isAttackBuilding && foe->itemData->isVehicle) return;
            if (record.attackTrenchOnly && !foe->isInTrench) return;
            // For these two, vehicles farther than 4 are ignored, even from a trench where the
            // reach is 9.
            if (skipsFarVehicles && foe->itemData->isVehicle && std::fabs(dx) > 4.0f) return;
            const float range = foe->itemData->itemId == IdOf(Id::GHILLIE_MAN) ? 4.0f
                                : _parent->isInTrench                          ? 9.0f
                                                                               : _attackRange;
            if (std::fabs(dx) > range) return;
            // A foe named in the attacker's affinity list leaves by the return below, so it
            // competes by rank alone and its last aimed time is not looked at.
            if (const int* rank = record.attackAffinity.Find(foe->itemData->itemId)) {
                if (*rank < affinityRank ||
                    (*rank == affinityRank && affinityPick != nullptr && metFirst(foe, affinityPick))) {
                    affinityRank = *rank;
                    affinityPick = foe;
                }
                return;
            }
            // Say three foes in slots 5, 2 and 1 were last aimed at 0.5, 2 and 7 seconds ago. Slot
            // 2 becomes firstUnaimed, as the highest slot past one second, and slot 1
            // longestUnaimed. The longest wait decides only when every candidate was aimed at
            // within the last second.
            const float t = now - foe->lastAimedTime;
            if (t > longest || (t == longest && longestUnaimed != nullptr && metFirst(foe, longestUnaimed))) {
                longest = t;
                longestUnaimed = foe;
            }
            if (t > 1.0f && metFirst(foe, firstUnaimed)) firstUnaimed = foe;
        });
    // The stamp steers the next attackers to other foes for one second, which spreads a side's
    // fire. It must wait until the pass is over, or it would change the times being compared.
    if (firstUnaimed != nullptr) firstUnaimed->lastAimedTime = now;
    // Affinity beats everything, then comes a foe nobody has aimed at for a second, then the one
    // left alone longest.
    SceneItemBaseCtrl* target = affinityPick != nullptr   ? affinityPick
                                : firstUnaimed != nullptr ? firstUnaimed
                                                          : longestUnaimed;
    if (target != nullptr) {
        if (record.inTrenchAttack && !_parent->isInTrench) return;
        Attack({target}, false, true);
        return;
    }
    isAttacking = false;
    if (_parent->isInTrench) return;
    // With no target, only walkers whose record has runAndHit are told to move from here; others
    // keep whatever they were doing.
    if (record.isWalkable && record.runAndHit) walkOn();
}

// Carries out one blow on targets already chosen and starts the timers that _CheckAttackConditions
// steps. The caller must have tested range and canAttack, as nothing here does.
void SceneItemAttackHelperCtrl::Attack(const std::vector<SceneItemBaseCtrl*>& targets, bool isSplashAttack,
                                       bool attackFXNeeded) {
    const Data::SceneItemData& record = *_parent->itemData;
    isAttacking = true;
    if (_parent->WalkHelper != nullptr) _parent->WalkHelper->StopWalk();
    SetState(_parent, Data::State::ATTACK);
    SceneController* manager = SceneController::instance;
    // A projectile deals no damage now: it is launched at one point, and the harm comes when it
    // arrives.
    if (record.isProjectile) {
        if (!targets.empty() && manager != nullptr) {
            Vector3 point = targets.front()->GetActualPosition();
            if (record.attackTrenchOnly) {
                // A weapon meant for trenches aims at the first target standing in one, and
                // otherwise asks the stage for the position of trench 0.
                auto inTrench = std::find_if(targets.begin(), targets.end(),
                                             [](const SceneItemBaseCtrl* t) { return t->isInTrench; });
                if (inTrench != targets.end()) {
                    point = (*inTrench)->GetPosition();
                } else if (manager->stage != nullptr && manager->stage->WaypointsHelper != nullptr) {
                    manager->stage->WaypointsHelper->TryGetTrenchPosition(0, point);
                }
            }
            manager->DropProjectile(record.linkedProjectile, _parent, point);
        }
    } else {
        const float x0 = _parent->GetPositionX();
        for (SceneItemBaseCtrl* target : targets) {
            if (isSplashAttack) {
                // Damage falls off evenly with distance along x: with radius 4, a target 1 away
                // from a unit with 20 hit points takes 0.75 of them, 15. The radius must be above
                // 0, which both callers check before asking for splash. A target in range but
                // beyond the radius is hit for 0.
                const float f = std::clamp(
                    1.0f - std::fabs(target->GetPositionX() - x0) / record.splashAttackRadius, 0.0f, 1.0f);
                // The splash hit passes on a bare number, so the attacker's item is noted first
                // for whoever reads it while the hit is handled.
                target->lastHitByItemId = record.itemId;
                target->OnReceiveHit(f * static_cast<float>(_parent->hitPoints));
            } else {
                target->OnReceiveHit(_parent);
            }
        }
        if (attackFXNeeded) {
            float angle = _parent->isEnemy ? 180.0f : 0.0f;
            // An attack building with a single target turns its gun towards it; in other cases the
            // effects simply face the enemy side, 180 degrees for an enemy and 0 for the player.
            if (record.isAttackBuilding && targets.size() == 1 && _parent->RenderHelper != nullptr) {
                const SceneItemBaseCtrl* target = targets.front();
                const Vector3 to = target->RenderHelper != nullptr
                                       ? target->RenderHelper->GetRenderContainerPosition()
                                       : target->GetPosition();
                angle = SignedAngle(_parent->RenderHelper->GetGunPointPosition(), to);
                _parent->RenderHelper->SetGunTarget(to);
            }
            _parent->PlayAttackEffects(angle);
        }
    }
    // The reload restarts with each blow, but the attack timer only if it is not running.
    // Otherwise a unit that strikes faster than hitTime would keep resetting it and never reach
    // its cooldown.
    onReload = true;
    reloadTimer = 0.0f;
    if (!onAttack) {
        onAttack = true;
        attackTimer = 0.0f;
    }
}

// The direction from one point to another in degrees, between -180 and 180: from (0, 0), the point
// (1, 1) gives 45 and (0, -1) gives -90. Two equal points give 0.
float SceneItemAttackHelperCtrl::SignedAngle(Vector3 from, Vector3 to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    if (dx == 0.0f && dy == 0.0f) return 0.0f;
    return std::atan2(dy, dx) * 180.0f / 3.14159265358979f;
}

// ---- Searches and blasts ----

std::vector<SceneItemBaseCtrl*> SceneItemAttackHelperCtrl::OpponentsOnRadius(Vector3 point, float radius,
                                                                             bool includeAll,
                                                                             bool attackerIsEnemy) {
    // Finds units by their distance along x alone, so height plays no part in who is listed. The
    // flag names the attacker's side, and the other side is searched; includeAll searches both.
    std::vector<SceneItemBaseCtrl*> found;
    SceneController* manager = SceneController::instance;
    if (manager == nullptr) return found;
    auto consider = [&](SceneItemBaseCtrl* unit) {
        // Looser than Targetable: units under their spawn shield, or not attackable by units, are
        // listed too. The callers have to filter those themselves.
        if (!unit->GetGameObject()->ActiveSelf() || unit->waitingToUnload || unit->itemData == nullptr ||
            unit->itemData->healthPoints == 0)
            return;
        if (std::fabs(unit->GetGameObject()->transform.Position().x - point.x) <= radius)
            found.push_back(unit);
    };
    // The player's pool is walked from its first slot, the enemy's from its last.
    if (includeAll || attackerIsEnemy) {
        ForEachNear(manager->_Units(false), manager->_Index(false), point.x - radius, point.x + radius,
                    consider);
        std::sort(found.begin(), found.end(), [](const SceneItemBaseCtrl* a, const SceneItemBaseCtrl* b) {
            return a->PoolSlot() < b->PoolSlot();
        });
    }
    if (includeAll || !attackerIsEnemy) {
        // The players found so far are set aside so that the sort touches the enemies alone, then
        // put back in front. With includeAll the result might be player slots 0, 1, 2 followed by
        // enemy slots 5, 4, 3.
        std::vector<SceneItemBaseCtrl*> players;
        players.swap(found);
        ForEachNear(manager->_Units(true), manager->_Index(true), point.x - radius, point.x + radius,
                    consider);
        InPoolOrderFromLast(found);
        found.insert(found.begin(), players.begin(), players.end());
    }
    return found;
}

std::vector<SceneItemBaseCtrl*> SceneItemAttackHelperCtrl::_GetOpponentsOnRadius(Vector3 point, float radius,
                                                                                 bool includeAllUnits) const {
    // Without a parent the search is made as for the player's side.
    return OpponentsOnRadius(point, radius, includeAllUnits, _parent != nullptr && _parent->isEnemy);
}

// The common end of area damage, whether the attacker is alive or gone. `source` is the living
// attacker's helper; with null no blast event is raised and no unit is spared as the one that set
// it off.
void SceneItemAttackHelperCtrl::SplashAttackOnPoint(const AttackerSnapshot& attacker, Vector3 point,
                                                    float radius, bool includeAll,
                                                    SceneItemAttackHelperCtrl* source) {
    // Listeners hear of the blast before any damage is dealt, and even if the attacker has no
    // record.
    if (source != nullptr) source->OnBlast.Raise(point, radius);
    if (attacker.record == nullptr) return;
    // Drag-and-drop items hurt with their air damage. The mine is the exception: it uses its
    // ordinary hit points although it may be dragged into place.
    const bool airDamage = attacker.record->dragAndDrop && attacker.record->itemId != IdOf(Id::MINE);
    const float h = static_cast<float>(airDamage ? attacker.record->airHitPoints : attacker.hitPoints);
    const SceneItemBaseCtrl* self = source != nullptr ? source->_parent : nullptr;
    // The list is separate from the pools, so a unit that dies from its hit and leaves its pool
    // does not disturb the loop.
    for (SceneItemBaseCtrl* unit : OpponentsOnRadius(point, radius, includeAll, attacker.isEnemy)) {
        // Blasts hurt both sides, but never the unit that sets them off (a fighter strafing its own
        // x, a time bomb between its three blasts).
        if (!unit->initialShieldEnded || unit == self) continue;
        // The search went by x, but the strength goes by full distance. With radius 2 and 40
        // damage, a unit 0.5 away takes 0.75 of it, 30; one within 2 along x but farther off in
        // all is hit for 0.
        const float d = (point - unit->GetActualPosition()).Magnitude();
        // A blast without a radius reaches nothing (and never divides by zero).
        const float f = radius > 0.0f ? std::clamp(1.0f - d / radius, 0.0f, 1.0f) : 0.0f;
        unit->lastHitByItemId = attacker.record->itemId;
        unit->OnReceiveHit(f * h);
    }
}

void SceneItemAttackHelperCtrl::DoSplashAttackOnPoint(Vector3 point, float radius, bool includeAllUnits) {
    // The snapshot is taken at the moment of the blast, so it carries the hit points the unit has
    // now.
    SplashAttackOnPoint(Snapshot(), point, radius, includeAllUnits, this);
}

void SceneItemAttackHelperCtrl::ExplosionAtPosition(Vector3 pos) {
    _parent->PlayAttackEffects(0.0f, pos);
    // Passing true hurts the item's own side as well, here and in the other blasts below.
    DoSplashAttackOnPoint(pos, _parent->itemData->splashAttackRadius, true);
    const int id = _parent->itemData->itemId;
    if (id == IdOf(Id::TIME_BOMB) || id == IdOf(Id::MINE)) Shake();
}

// For a shot whose shooter is still there: effects and blast event both go through the unit. Air
// units use their air splash radius, others the ordinary one.
void SceneItemAttackHelperCtrl::OnArrivedProjectile(Vector3 point) {
    if (_parent == nullptr || _parent->itemData == nullptr) return;
    _parent->PlayAttackEffects(0.0f, point);
    const Data::SceneItemData& record = *_parent->itemData;
    DoSplashAttackOnPoint(point, record.isAirUnit ? record.airSplashAttackRadius : record.splashAttackRadius,
                          true);
    Shake();
}

// For a shot that lands after its shooter has gone. The snapshot supplies damage and side; the
// attack effects are left out, as they are played by the unit itself.
void SceneItemAttackHelperCtrl::ArrivedProjectileWithout(const AttackerSnapshot& attacker, Vector3 point) {
    if (attacker.record == nullptr) return;
    const Data::SceneItemData& record = *attacker.record;
    SplashAttackOnPoint(attacker, point,
                        record.isAirUnit ? record.airSplashAttackRadius : record.splashAttackRadius, true,
                        nullptr);
    Shake();
}

// ---- Mines ----

void SceneItemAttackHelperCtrl::UpdateAttackForTriggerItems() {
    // A trigger item watches both directions equally, unlike a ground unit, which looks only
    // ahead.
    const float x0 = _parent->GetPositionX();
    // Any one foe in reach sets the item off, whichever it is.
    bool reached = false;
    ForEachNear(Foes(_parent->isEnemy), FoeIndex(_parent->isEnemy), x0 - _attackRange, x0 + _attackRange,
                [&](const SceneItemBaseCtrl* foe) {
                    if (!reached && Targetable(foe) && !(std::fabs(foe->GetPositionX() - x0) > _attackRange))
                        reached = true;
                });
    if (!reached) return;
    // The explosion comes before the unload because it reads the item's record, position and
    // damage.
    ExplosionAtPosition(_parent->GetPosition());
    _parent->Unload();
}

// ---- Gas ----

void SceneItemAttackHelperCtrl::UpdateAttackForGas() {
    const Data::SceneItemData& record = *_parent->itemData;
    SceneController* manager = SceneController::instance;
    const float now = Now();
    // The first frame only starts the cloud and reports it to the scene; growth and damage begin
    // with the next one.
    if (!_gasAttackStarted) {
        _gasAttackStarted = true;
        _gasAttackStartTime = now;
        _radius = 0.0f;
        SetState(_parent, Data::State::ATTACK);
        manager->OnGasAttackStarted(_parent->isEnemy);
        return;
    }
    if (now - _gasAttackStartTime >= record.hitTime) {
        // The kill ends the attack and reports it.
        _parent->Kill();
        _EndGasAttack();
        SetState(_parent, Data::State::DESTROYED);
        return;
    }
    // The cloud grows every frame, also between two hits, so its size depends on time and not on
    // the number of hits.
    _radius += Dt() * record.splashAttackRadiusSpeed;
    // The hits are spaced by the unit's hit speed; frames in between stop here.
    if (now - _lastHitTime < _hitSpeed) return;
    _lastHitTime = now;
    // The cloud reaches at most half the attack range: with range 6 and a growth of 1.5 per second
    // it is full at 3 after 2 seconds. The inner max keeps the upper bound from falling below the
    // lower one, which std::clamp does not allow.
    const float r = std::clamp(_radius, 0.0f, std::max(_parent->attackRange * 0.5f, 0.0f));
    OnBlast.Raise(_parent->GetPosition(), r);
    for (SceneItemBaseCtrl* unit : _GetOpponentsOnRadius(_parent->GetPosition(), r, true)) {
        // The radius search lets shielded units and those not attackable by units through, so they
        // are filtered here.
        if (!unit->itemData->isAttackableByUnits || !unit->initialShieldEnded) continue;
        unit->OnReceiveHit(_parent);
    }
}

// ---- Grenade ----

void SceneItemAttackHelperCtrl::UpdateAttackForGranade() {
    // One throw per life; Init lowers the flag when the object is used again.
    if (_granadeStarted) return;
    _granadeStarted = true;
    _doAttackForGranadeCoroutine = StartCoroutine(_GranadeRoutine());
}

engine::Routine SceneItemAttackHelperCtrl::_GranadeRoutine() {
    co_await engine::WaitForSeconds(0.3f);
    // The blast goes off where the grenade is after the 0.3 seconds, not where it was when the
    // routine began. The unload has to come last, since the blast still needs the unit.
    AttackForGranade(_parent->GetPosition());
    Shake();
    _parent->Unload();
}

void SceneItemAttackHelperCtrl::AttackForGranade(Vector3 point) {
    _parent->PlayAttackEffects(0.0f, point);
    DoSplashAttackOnPoint(point, _parent->itemData->splashAttackRadius, true);
}

// ---- Air strikes ----

void SceneItemAttackHelperCtrl::UpdateAttackForAirUnits() {
    const Data::SceneItemData& record = *_parent->itemData;
    // Two kinds of damage run side by side from here: the waves in the coroutine and, once the
    // waiting time is over, direct hits found by this method each frame.
    if (!_airAttackStarted) {
        _airAttackStarted = true;
        _doAttackForAirUnitsCoroutine = StartCoroutine(_AirUnitsRoutine());
        if (record.hitTime > 0.0f && SceneController::instance != nullptr) {
            SceneItemBaseCtrl* unit = _parent;
            // Units are reused, so the timer remembers which life it was set in. If the object has
            // begun a new life when the timer fires, it is left alone.
            const int life = unit->lifeCounter;
            SceneController::instance->StartBattleTimer(record.hitTime, [unit, life] {
                if (unit->IsInLife(life) && !unit->isDestroyed) unit->Unload();
            });
        }
    }
    // Strikes without ordinary hit points stop here and do their damage through the waves alone.
    if (!_airAttackWaitTimeFinished || record.hitPoints <= 0) return;
    _CheckAttackConditions();
    if (!canAttack || record.attackRange <= 0.0f) return;
    const Vector3 from = _parent->GetActualPosition();
    std::vector<SceneItemBaseCtrl*> targets;
    // A foe in reach stands within the range along x too, drawn at most its draw offset away from
    // the x its index keeps.
    const float reach = _parent->attackRange +
                        std::max(kWidestRandomDrawOffsetX, SceneController::instance->widestGivenDrawOffsetX);
    ForEachNear(Foes(_parent->isEnemy), FoeIndex(_parent->isEnemy), from.x - reach, from.x + reach,
                [&](SceneItemBaseCtrl* foe) {
                    if (!Targetable(foe) || !foe->finishedEntry) return;
                    // Unlike the ground search, this measures the full distance, in all
                    // directions, between the positions as drawn.
                    if ((foe->GetActualPosition() - from).Magnitude() <= _parent->attackRange)
                        targets.push_back(foe);
                });
    // Hit in the order of the pool walk, from the first slot.
    std::sort(targets.begin(), targets.end(), [](const SceneItemBaseCtrl* a, const SceneItemBaseCtrl* b) {
        return a->PoolSlot() < b->PoolSlot();
    });
    if (targets.empty()) {
        isAttacking = false;
        return;
    }
    // Effects are switched off because the waves play their own.
    Attack(targets, record.splashAttackRadius > 0.0f, false);
}

engine::Routine SceneItemAttackHelperCtrl::_AirUnitsRoutine() {
    const Data::SceneItemData& record = *_parent->itemData;
    // Every wave is placed from this first position, so the random offsets do not add up from wave
    // to wave.
    const Vector3 remembered = _parent->GetPosition();
    const bool movingTarget = record.itemId == IdOf(Id::ANTI_TANK);
    float movingOffset = 0.0f;
    if (record.itemId == IdOf(Id::GAS_AIR) && SceneController::instance != nullptr)
        SceneController::instance->ShowParticle("SmokeParticleSystem", remembered, 0.0f, 7.0f);
    co_await engine::WaitForSeconds(record.airAttackWaitTime);
    _airAttackWaitTimeFinished = true;
    engine::GameObject* object = _parent->GetGameObject();
    for (int wave = 0; wave < record.airWavesCount; ++wave) {
        float xOffset = engine::Random::Range(-record.airAttackRange, record.airAttackRange);
        if (movingTarget) {
            // For ANTI_TANK each wave's centre lies 0.5 further left than the last: 0, then -0.5,
            // then -1, each with its random offset on top.
            xOffset -= movingOffset;
            movingOffset += 0.5f;
        }
        const float yOffset = static_cast<float>(engine::Random::Range(-1, 2));
        // The waves move the object only: the direct-hit search keeps measuring from the drop point.
        _parent->SetObjectPositionApart(remembered + Vector3{xOffset, yOffset, 0.0f});
        _parent->PlayAttackEffects(0.0f);
        _radius = record.airSplashAttackRadius;
        // The effect starts half a second before the damage, which then falls at the object's
        // position at that time.
        co_await engine::WaitForSeconds(0.5f);
        DoSplashAttackOnPoint(object->transform.Position(), _radius, true);
        if (record.airHitPoints > 0) BattleEvents::OnShake.Raise(0.05f, 0.2f, 0.0f);
        co_await engine::WaitForSeconds(record.airHitSpeed);
    }
    // A strike with a hitTime is unloaded by the timer set in UpdateAttackForAirUnits; one without
    // it leaves here, after its last wave.
    if (record.hitTime == 0.0f) _parent->Unload();
}

void SceneItemAttackHelperCtrl::AttackForAirUnits(Vector3 point) {
    _parent->PlayAttackEffects(0.0f, point);
    DoSplashAttackOnPoint(point, _parent->itemData->airSplashAttackRadius, true);
}

// ---- Artillery barrage ----

void SceneItemAttackHelperCtrl::UpdateAttackForUserArtillery() {
    const Data::SceneItemData& record = *_parent->itemData;
    // A new firing window opens only when none is open or waiting and cycles remain; an
    // attackCycles of -1 means no limit.
    if (!_isAttackStartedForUserArtillery && !_doAttackForUserArtilleryCoroutine.IsRunning() &&
        (record.attackCycles == -1 || _attackCycle < record.attackCycles))
        _doAttackForUserArtilleryCoroutine = StartCoroutine(_UserArtilleryRoutine());
    if (_isAttackStartedForUserArtillery)
        AttackForUserArtillery(_parent->GetGameObject()->transform.Position());
}

engine::Routine SceneItemAttackHelperCtrl::_UserArtilleryRoutine() {
    const Data::SceneItemData& record = *_parent->itemData;
    co_await engine::WaitForSeconds(
        engine::Random::Range(record.attackStartTimeMin, record.attackStartTimeMax));
    // The unit may have been destroyed during the random wait; then the window never opens.
    if (_parent->isDestroyed) co_return;
    _isAttackStartedForUserArtillery = true;
    // A record with a growth speed starts at radius 0 and widens during the window; otherwise the
    // full radius applies from the first shot.
    _radius = record.splashAttackRadiusSpeed > 0.0f ? 0.0f : record.splashAttackRadius;
    // The window lasts as long as all the shots need: 6 cycles at 0.5 seconds keep it open for 3.
    co_await engine::WaitForSeconds(_hitSpeed * static_cast<float>(record.attackCycles));
    _isAttackStartedForUserArtillery = false;
    // Emptying the handle lets the update open another window if shots are still left.
    _doAttackForUserArtilleryCoroutine = {};
}

void SceneItemAttackHelperCtrl::AttackForUserArtillery(Vector3 p) {
    const Data::SceneItemData& record = *_parent->itemData;
    // This stands before the pacing test so that the radius grows each frame, not just when a shot
    // falls.
    if (record.splashAttackRadiusSpeed > 0.0f) _radius += Dt() * record.splashAttackRadiusSpeed;
    const float now = Now();
    if (now - _lastHitTime < _hitSpeed) return;
    // Shots fall to the right of p, by up to half the attack range. The caller passes the object's
    // position, which the previous shot has moved, so the offsets add up: from x 10, draws of 1
    // and 2 land at 11 and 13.
    const float r = engine::Random::Range(0.0f, std::max(_parent->attackRange * 0.5f, 0.0f));
    const Vector3 shot{p.x + r, p.y, p.z};
    _parent->SetObjectPositionApart(shot);
    _parent->PlayAttackEffects(0.0f);
    _lastHitTime = now;
    DoSplashAttackOnPoint(shot, _radius, true);
    ++_attackCycle;
}

// ---- Fighter and bomber runs ----

void SceneItemAttackHelperCtrl::UpdateAttackForFighterJet() {
    _UpdateAirRun(false);
}

void SceneItemAttackHelperCtrl::UpdateAttackForBomber() {
    _UpdateAirRun(true);
}

// One run for both aircraft. The references choose which set of fields to work on, so the
// fighter's and the bomber's state stay apart while the logic is shared.
void SceneItemAttackHelperCtrl::_UpdateAirRun(bool bomber) {
    const Data::SceneItemData& record = *_parent->itemData;
    bool& started = bomber ? _isAttackStartedForBomber : _isAttackStartedForFighterJet;
    engine::RoutineHandle& routine = bomber ? _doAttackForBomberCoroutine : _doAttackForFighterJetCoroutine;
    float& step = bomber ? _bomberAttackStepDistance : _fighterJetAttackStepDistance;
    Vector3& linePoint = bomber ? _bomberAttackCurrentPos : _fighterJetAttackCurrentPos;
    float& initialY = bomber ? _bomberAttackInitialPosY : _fighterJetAttackInitialPosY;
    const float length = bomber ? _bomberAttackrange : _fighterJetAttackrange;
    const float direction = _parent->isEnemy ? -1.0f : 1.0f;

    // Until the run starts, the line is laid out anew each frame from the aircraft's current
    // position. The test also ensures at least one cycle, so the division below is never by 0.
    if (!started && _attackCycle < record.attackCycles) {
        step = length / static_cast<float>(record.attackCycles);
        linePoint = _parent->GetPosition();
        // The line begins behind the aircraft. At x 10, with length 12 and 4 cycles, the step is
        // 3: a player's fighter starts at 4 and hits 4, 7, 10 and 13, a bomber starts at 7 and
        // hits 7, 10, 13 and 16. An enemy's line is mirrored.
        linePoint.x -= direction * length * (bomber ? 0.25f : 0.5f);
        initialY = _parent->GetPosition().y;
        // The handle is kept until the unit dies, so a finished run is never set up again.
        if (!routine) routine = StartCoroutine(_AirRunRoutine(bomber));
    }
    if (!started) return;
    // The height is drawn from the initial y each time, so shots scatter by up to 1.5 around the
    // line without drifting off it.
    const Vector3 point{linePoint.x, initialY + engine::Random::Range(-1.5f, 1.5f), linePoint.z};
    const float now = Now();
    if (now - _lastHitTime < record.airHitSpeed || _attackCycle >= record.attackCycles) return;
    if (bomber) {
        AttackForBomber(point);
    } else {
        AttackForFighterJet(point);
    }
    // The line moves on only after a shot, so waiting frames do not leave gaps.
    linePoint.x += direction * step;
}

engine::Routine SceneItemAttackHelperCtrl::_AirRunRoutine(bool bomber) {
    const Data::SceneItemData& record = *_parent->itemData;
    SetState(_parent, Data::State::ATTACK);
    co_await engine::WaitForSeconds(
        engine::Random::Range(record.attackStartTimeMin, record.attackStartTimeMax));
    BattleEvents::OnSound.Raise("aircraft", false, 1.0f);
    // The wait can outlast the unit, so it is checked again before the run is opened.
    if (_parent->isDestroyed) co_return;
    if (bomber) {
        _radius = record.airSplashAttackRadius;
        _isAttackStartedForBomber = true;
    } else {
        _radius = record.splashAttackRadiusSpeed > 0.0f ? 0.0f : record.splashAttackRadius;
        _isAttackStartedForFighterJet = true;
    }
    // The window is sized for all cycles, 5 at 0.4 seconds making 2. Once it closes no more shots
    // are made, even if some are left.
    co_await engine::WaitForSeconds(record.airHitSpeed * static_cast<float>(record.attackCycles));
    (bomber ? _isAttackStartedForBomber : _isAttackStartedForFighterJet) = false;
    // The aircraft stays on for 3 seconds after a bomber's window and 2 after a fighter's before
    // it is killed.
    co_await engine::WaitForSeconds(bomber ? 3.0f : 2.0f);
    _parent->Kill();
}

void SceneItemAttackHelperCtrl::AttackForFighterJet(Vector3 point) {
    const Data::SceneItemData& record = *_parent->itemData;
    SceneController* manager = SceneController::instance;
    if (manager != nullptr) {
        for (const std::string& name : record.attackFXs)
            manager->ShowParticle(name, point, 0.0f, 10.0f);
        if (_parent->RenderHelper != nullptr) {
            // The trail starts at the gun and is turned towards the point of impact; without a
            // render helper there is no gun point, and just the trail is left out.
            const Vector3 gun = _parent->RenderHelper->GetGunPointPosition();
            manager->ShowParticle("Trail01", gun, SignedAngle(gun, point), 1.0f);
        }
    }
    if (!record.attackSound.empty())
        BattleEvents::OnSound.Raise(record.attackSound, false, record.attackSoundVolume);
    // Setting the time and counting the cycle here is what paces and ends the run in
    // _UpdateAirRun; the bomber's method does the same.
    _lastHitTime = Now();
    DoSplashAttackOnPoint(point, record.airSplashAttackRadius, true);
    ++_attackCycle;
}

void SceneItemAttackHelperCtrl::AttackForBomber(Vector3 point) {
    _lastHitTime = Now();
    if (SceneController::instance != nullptr)
        SceneController::instance->DropProjectile(_parent->itemData->linkedProjectile, _parent, point);
    ++_attackCycle;
}

// ---- Attack buildings' cycle (nothing starts it) ----

void SceneItemAttackHelperCtrl::UpdateAttackForEnemyArtillery() {
    const Data::SceneItemData& record = *_parent->itemData;
    if ((record.attackCycles == -1 || _attackCycle < record.attackCycles) && !_isAttackStartedForBuilding &&
        !_doAttackForAttackBuildingCoroutine.IsRunning())
        _doAttackForAttackBuildingCoroutine = StartCoroutine(_AttackBuildingRoutine());
}

engine::Routine SceneItemAttackHelperCtrl::_AttackBuildingRoutine() {
    const Data::SceneItemData& record = *_parent->itemData;
    co_await engine::WaitForSeconds(
        engine::Random::Range(record.attackStartTimeMin, record.attackStartTimeMax));
    if (_parent->isDestroyed) co_return;
    _isAttackStartedForBuilding = true;
    _radius = record.splashAttackRadiusSpeed > 0.0f ? 0.0f : record.splashAttackRadius;
    SetState(_parent, Data::State::ATTACK);
    const bool gas = record.itemId == IdOf(Id::GAS);
    if (gas && SceneController::instance != nullptr) {
        _gasAttackStarted = true;
        SceneController::instance->OnGasAttackStarted(_parent->isEnemy);
    }
    if (record.hitTime > 0.0f) co_await engine::WaitForSeconds(record.hitTime);
    ResetAttackForBuilding();
    if (gas) _EndGasAttack();
}

void SceneItemAttackHelperCtrl::ResetAttackForBuilding() {
    SetState(_parent, Data::State::IDLE);
    _isAttackStartedForBuilding = false;
    _doAttackForAttackBuildingCoroutine = {};
    ++_attackCycle;
}
