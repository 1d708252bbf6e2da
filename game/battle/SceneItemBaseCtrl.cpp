/*
 * Carries one pooled battle unit through repeated lives. SetData starts a life by resetting what
 * the last one left behind, hits and healing move healthPoints, Kill marks the death, and Unload
 * switches the object off once the delay has passed. Walking, attacking, drawing and UI live in
 * sibling components that Awake looks up, so Awake has to run before SetData. Guard units walk to
 * a point measured from the occupied trench, and trench arrivals are passed on to the current
 * stage. Record, position and waiting flag are mirrored into the unit index under the pool slot,
 * so change them through the methods that update both.
 */
#include "battle/SceneItemBaseCtrl.h"
#include "battle/UnitIndex.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleData.h"
#include "battle/BattleEvents.h"
#include "battle/BattleVisuals.h"
#include "battle/SceneController.h"
#include "battle/SceneItemAttackHelperCtrl.h"
#include "battle/SceneItemSpecialHelperCtrl.h"
#include "battle/SceneItemUIHelperCtrl.h"
#include "battle/SceneItemWalkHelperCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/WaypointsHelperCtrl.h"
#include "data/Config.h"
#include "data/RemoteDefaults.h"
#include "data/Truncate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/random/Random.h"
#include "engine/storage/Prefs.h"

using engine::Vector3;
using Id = Data::SceneItemIDs;

namespace {

constexpr int IdOf(Id id) {
    return static_cast<int>(id);
}

// The unit counts as entered after entryTime seconds. SetData stops all coroutines before it
// starts this one, so a delay left from an earlier life cannot finish the entry of the next.
engine::Routine EntryRoutine(SceneItemBaseCtrl* unit, float entryTime) {
    if (unit->RenderHelper != nullptr) unit->RenderHelper->SetState(Data::State::ENTRY);
    co_await engine::WaitForSeconds(entryTime);
    unit->finishedEntry = true;
}

// The conditions are read after the wait, because Kill does not stop coroutines and the unit may
// have died meanwhile. Units that attack from the trench stay where they are.
engine::Routine EnemyTrenchWait(SceneItemBaseCtrl* unit, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (!unit->isDestroyed && unit->itemData != nullptr && !unit->itemData->inTrenchAttack)
        unit->OpenCurrentTrenchAndTriggerWalk();
}

// Null when there is no scene controller or it has no stage, so callers must check the result.
StageItemBaseCtrl* CurrentStage() {
    return SceneController::instance != nullptr ? SceneController::instance->stage : nullptr;
}

float Now() {
    return static_cast<float>(engine::Time::time);
}

bool AgainstSimulatedOpponent() {
    return SceneController::instance != nullptr && SceneController::instance->IsAgainstSimulatedOpponent();
}

// Units touch wire only: the pairs of units and of wires are switched off once.
void ConfigureWireLayers() {
    static bool done = false;
    if (done) return;
    engine::Physics2D::IgnoreLayerCollision(SceneItemBaseCtrl::kUnitLayer, SceneItemBaseCtrl::kUnitLayer);
    engine::Physics2D::IgnoreLayerCollision(SceneItemBaseCtrl::kWireLayer, SceneItemBaseCtrl::kWireLayer);
    done = true;
}

}  // namespace

void SceneItemBaseCtrl::Awake() {
    engine::GameObject* object = GetGameObject();
    // A helper that is already assigned is kept; the lookup fills empty fields.
    if (RenderHelper == nullptr) RenderHelper = object->GetComponent<SceneItemVisual>();
    if (UIHelper == nullptr) UIHelper = object->GetComponent<SceneItemUIHelperCtrl>();
    if (WalkHelper == nullptr) WalkHelper = object->GetComponent<SceneItemWalkHelperCtrl>();
    if (AttackHelper == nullptr) AttackHelper = object->GetComponent<SceneItemAttackHelperCtrl>();
    if (SpecialHelper == nullptr) SpecialHelper = object->GetComponent<SceneItemSpecialHelperCtrl>();
    if (Collider == nullptr) Collider = object->GetComponent<engine::BoxCollider2D>();
    if (Collider != nullptr) {
        ConfigureWireLayers();
        // The trailing `this` is the owner key that OnDestroy uses to remove both handlers.
        // Without it the collider could call a lambda that holds a dead unit.
        Collider->OnTriggerEnter.Add([this](engine::BoxCollider2D* other) { _OnTriggerEnter(other); }, this);
        Collider->OnTriggerExit.Add([this](engine::BoxCollider2D* other) { _OnTriggerExit(other); }, this);
    }
}

void SceneItemBaseCtrl::OnDestroy() {
    if (Collider != nullptr && Collider->IsAlive()) {
        Collider->OnTriggerEnter.RemoveOwner(this);
        Collider->OnTriggerExit.RemoveOwner(this);
    }
}

// A killed unit stays active while it waits to be unloaded, so the active flag alone would still
// report it as live.
bool SceneItemBaseCtrl::IsLive() const {
    return ObjectActiveSelf() && !waitingToUnload;
}

// Guard units hold a point near a trench. Units that run and hit get no guard point and stop in
// the trench itself.
bool SceneItemBaseCtrl::_IsGuardUnit() const {
    return itemData != nullptr && itemData->isWalkable && !itemData->runAndHit;
}

void SceneItemBaseCtrl::SetData(int itemId, const std::string& givenInstanceId, bool enemy,
                                Vector3 position) {
    // Raised here and again in Unload, so code that remembered the count can tell that the object
    // has moved on to another life.
    ++lifeCounter;
    bunchId = -1;
    SceneController* manager = SceneController::instance;
    // A given id wins. A fresh one is drawn when none was given and a controller exists to supply
    // it.
    instanceId =
        !givenInstanceId.empty() || manager == nullptr ? givenInstanceId : manager->GetUnusedInstanceId();
    isDestroyed = false;
    randomParameter = engine::Random::Range(-1.0f, 1.0f);

    itemData = BattleData::GetSceneItem(itemId);
    // A missing record is logged but does not stop the setup: the unit gets zero stats, the index
    // gets -1, and later code has to test itemData for null.
    if (itemData == nullptr) engine::Log::Error("Unit " + std::to_string(itemId) + " has no record");
    if (_unitIndex != nullptr) _unitIndex->SetRecord(_poolSlot, itemData != nullptr ? itemData->itemId : -1);
    isEnemy = enemy;
    isBoss = BattleData::GetBossItemFromUnit(itemId) != -1;

    // The level depends on itemData and isEnemy, and the stats below depend on the level and
    // isBoss, so these lines must stay in this order.
    itemLevel = _GetItemLevel();
    if (itemData != nullptr) {
        using BattleData::LevelStat;
        healthPoints =
            Data::Truncate(BattleData::GetLevelItemValue(*itemData, itemLevel, isBoss, LevelStat::HEALTH));
        hitPoints =
            Data::Truncate(BattleData::GetLevelItemValue(*itemData, itemLevel, isBoss, LevelStat::DAMAGE));
        attackRange = BattleData::GetLevelItemValue(*itemData, itemLevel, isBoss, LevelStat::RANGE);
    } else {
        healthPoints = hitPoints = 0;
        attackRange = 0.0f;
    }

    _combat.cruelness = 0;
    isInTrench = false;
    // The trench-reached handlers overwrite this starting value with a real index.
    currentTrenchIndex = isEnemy ? 999 : -1;
    SetPosition(position);
    lastAimedTime = 0.0f;
    lastHitByItemId = -1;
    _SetWaitingToUnload(false);

    if (RenderHelper != nullptr) RenderHelper->SetParent(this);
    if (UIHelper != nullptr) UIHelper->SetParent(this);
    if (RenderHelper != nullptr && itemId == IdOf(Id::SPY_GIRL)) RenderHelper->Blink();

    // The guard methods refuse a trench that is already the target, so an index left from the last
    // life could block the first assignment of this one.
    _placement.targetGuardTrench = -1;
    guardPositionReached = false;
    if (WalkHelper != nullptr) {
        WalkHelper->SetParent(this);
        // Cleared for everyone and set again below for guard units, so a unit that is no guard
        // does not keep the callback of a former life.
        WalkHelper->OnReachedGuardPosition = nullptr;
        // The same object can serve either side in different lives, so the handler is chosen anew
        // here.
        if (isEnemy) {
            WalkHelper->OnReachedTrench = [this](int t) { OnEnemyUnitReachedTrench(t); };
        } else {
            WalkHelper->OnReachedTrench = [this](int t) { OnUserUnitReachedTrench(t); };
        }
        if (_IsGuardUnit()) {
            if (isEnemy) {
                AssignNewGuardDistanceEnemy();
            } else {
                AssignNewGuardDistance();
            }
            WalkHelper->OnReachedGuardPosition = [this] { OnUnitReachedGuardPosition(); };
        }
    }
    if (AttackHelper != nullptr) {
        AttackHelper->_parent = this;
        AttackHelper->Init();
    }
    isMaskActivated = false;
    _combat.attackFxs.clear();
    _placement.isTrenchOpenForMultiplayer = false;
    OnItemKilledEvent.Clear();
    OnItemMovedEvent.Clear();
    // Clearing the event above dropped the effect listener too. Zero makes the next shot register
    // it again.
    _combat.attackFxKillListener = 0;
    if (SpecialHelper != nullptr && itemData != nullptr && itemData->specialItemTime > 0.0f)
        SpecialHelper->SetParent(this);

    // This must come before InitEntry, or it would stop the entry routine that has just been
    // started.
    StopAllCoroutines();
    InitEntry();

    if (!isEnemy) {
        // The shield of a user unit ends at a fixed moment that Update compares with the clock.
        // Enemies start with it already ended.
        _combat.initialShieldDeactivationTime =
            Now() + (itemData != nullptr ? itemData->initialShieldTime : 0.0f);
        initialShieldEnded = false;
    } else {
        initialShieldEnded = true;
    }
    // Overlaps counted in the last life do not belong to the new position, so the count starts
    // from zero.
    _placement.wireColliderEnterCounter = 0;
    isOnWire = false;
    // Wire obstacles are units too; their box is what the others walk into.
    const bool wire = itemId == IdOf(Id::WIRE);
    // Tag, layer and width are written for both cases, since a pooled object that was wire before
    // may now be a soldier, and the reverse.
    GetGameObject()->tag = wire ? kWireTag : "Untagged";
    GetGameObject()->layer = wire ? kWireLayer : kUnitLayer;
    if (Collider != nullptr) Collider->size.x = wire ? kWireWidth : kUnitWidth;
}

void SceneItemBaseCtrl::InitEntry() {
    const float entryTime = itemData != nullptr ? itemData->entryTime : 0.0f;
    // With no entry time the unit is ready at once and no routine is started.
    finishedEntry = entryTime <= 0.0f;
    if (!finishedEntry) StartCoroutine(EntryRoutine(this, entryTime));
}

// Picks the upgrade with the highest win requirement that the given wins still meet. With
// requirements of 0, 10 and 25 and 12 wins, the one at 10 is chosen. If none fits, the level is 0.
int SceneItemBaseCtrl::_GetEnemyLevel(const Data::SceneItemData& item, int wins) {
    int level = 0;
    int best = 0;
    bool found = false;
    for (const auto& [levelId, needed] : item.npcUnitUpgrades) {
        if (needed > wins) continue;
        // `found` lets a first entry that needs 0 wins through although best also starts at 0.
        // Between equal requirements the one met first stays.
        if (found && needed <= best) continue;
        const Data::UnitLevelItemData* record = BattleData::GetUnitLevelItemById(levelId);
        // An unknown level id is skipped before best is changed, so it cannot push out a valid
        // entry with a lower requirement.
        if (record == nullptr) continue;
        best = needed;
        level = record->level;
        found = true;
    }
    return level;
}

int SceneItemBaseCtrl::_GetItemLevel() const {
    if (itemData == nullptr) return 0;
    if (!isEnemy) return BattleData::GetItemLevel(itemData->itemId);
    return _GetEnemyLevel(*itemData, BattleData::GetLocation1Wins());
}

float SceneItemBaseCtrl::UnloadDelay() const {
    if (itemData == nullptr) return 3.5f;
    // Gas is tested before vehicles, so it keeps the long delay even if its record is also marked
    // as a vehicle.
    if (itemData->itemId == IdOf(Id::GAS)) return 3.5f;
    if (itemData->isVehicle) return 0.0f;
    return 3.5f;
}

void SceneItemBaseCtrl::Update() {
    const float now = Now();
    // The comparison is strict, so a vehicle with delay 0 goes as soon as the clock has moved past
    // its time of death. Units without destroyAfterKill are not unloaded here.
    if (waitingToUnload && itemData != nullptr && itemData->destroyAfterKill &&
        now - _combat.killedTime > UnloadDelay()) {
        // The object is switched off before the waiting flag falls, so IsLive does not turn true
        // in between.
        Unload();
        _SetWaitingToUnload(false);
    }
    if (!initialShieldEnded && now >= _combat.initialShieldDeactivationTime) initialShieldEnded = true;
}

// ---- Guard points and trenches ----

bool SceneItemBaseCtrl::AssignNewGuardDistance() {
    StageItemBaseCtrl* stage = CurrentStage();
    if (stage == nullptr || stage->WaypointsHelper == nullptr || WalkHelper == nullptr || itemData == nullptr)
        return false;
    // With no trench occupied yet, the guard point is measured from trench 0.
    const int t = stage->occuppiedTrench == -1 ? 0 : stage->occuppiedTrench;
    Vector3 trench;
    if (!stage->WaypointsHelper->TryGetTrenchPosition(t, trench)) return false;
    // User units guard at a smaller x than the trench and only move on to a larger one. A trench
    // at 10 with guard distance 2 gives 8, which is taken only if the present guard point lies
    // below 8. True tells the caller to start walking.
    const float x = trench.x - itemData->guardDistance;
    if (t == _placement.targetGuardTrench || WalkHelper->guardPositionX >= x) return false;
    WalkHelper->guardPositionX = x;
    _placement.targetGuardTrench = t;
    guardPositionReached = false;
    return true;
}

bool SceneItemBaseCtrl::AssignNewGuardDistanceEnemy() {
    StageItemBaseCtrl* stage = CurrentStage();
    if (stage == nullptr || stage->WaypointsHelper == nullptr || WalkHelper == nullptr || itemData == nullptr)
        return false;
    // Mirrors the user side. The index is capped at the last trench, so with 4 trenches a value of
    // 7 becomes 3.
    const int t = std::min(stage->TrenchCount() - 1, stage->occuppiedTrenchEnemy);
    Vector3 trench;
    if (!stage->WaypointsHelper->TryGetTrenchPosition(t, trench)) return false;
    const float x = trench.x + itemData->guardDistance;
    // Enemies advance towards smaller x, so a point at or beyond the present one is refused.
    if (t == _placement.targetGuardTrench || WalkHelper->guardPositionX <= x) return false;
    WalkHelper->guardPositionX = x;
    _placement.targetGuardTrench = t;
    guardPositionReached = false;
    return true;
}

void SceneItemBaseCtrl::OnUserUnitReachedTrench(int trenchIndex) {
    isInTrench = true;
    currentTrenchIndex = trenchIndex;
    if (WalkHelper != nullptr) {
        // Units that run and hit stop in the trench, while the others walk on to their guard
        // point.
        if (itemData != nullptr && itemData->runAndHit) {
            WalkHelper->StopWalk();
        } else {
            WalkHelper->StartWalk();
        }
    }
    if (StageItemBaseCtrl* stage = CurrentStage()) stage->OnUserUnitReachedTrench(this);
}

void SceneItemBaseCtrl::OnEnemyUnitReachedTrench(int trenchIndex) {
    isInTrench = true;
    currentTrenchIndex = trenchIndex;
    if (WalkHelper != nullptr) WalkHelper->StopWalk();
    StageItemBaseCtrl* stage = CurrentStage();
    if (stage != nullptr) stage->OnEnemyUnitReachedTrench(this);
    // The older opponent's trench wait; the newer opponent (always on) decides instead.
    if (!__Config::newAISystem && stage != nullptr && stage->missionData != nullptr) {
        const float wait =
            engine::Random::Range(stage->missionData->waitTimeMin, stage->missionData->waitTimeMax);
        StartCoroutine(EnemyTrenchWait(this, wait));
    }
}

// A unit that attacks from trenches counts as being in one once it stands at its guard point,
// which also halves most direct hits on it in OnReceiveHit.
void SceneItemBaseCtrl::OnUnitReachedGuardPosition() {
    if (WalkHelper != nullptr) WalkHelper->StopWalk();
    guardPositionReached = true;
    if (itemData != nullptr && itemData->inTrenchAttack) isInTrench = true;
}

void SceneItemBaseCtrl::OpenTrench() {
    isInTrench = false;
    if (WalkHelper != nullptr) WalkHelper->StartWalk();
}

// Walking restarts only when the guard point really moved forward, so repeated calls for the same
// trench do not disturb a unit that is already standing there.
void SceneItemBaseCtrl::OnOccuppiedNewTrench() {
    if (_IsGuardUnit() && AssignNewGuardDistance() && WalkHelper != nullptr) WalkHelper->StartWalk();
}

void SceneItemBaseCtrl::OnOccuppiedNewTrenchEnemy() {
    if (_IsGuardUnit() && AssignNewGuardDistanceEnemy() && WalkHelper != nullptr) WalkHelper->StartWalk();
}

void SceneItemBaseCtrl::OpenCurrentTrenchAndTriggerWalk() {
    StageItemBaseCtrl* stage = CurrentStage();
    if (stage == nullptr || !isInTrench) return;
    // The unit leaves only if the trench holds more enemies than should stay. With 2 stationary
    // units, a third lets one go, while exactly 2 keeps both.
    if (stage->GetUnitsCountEnemy(currentTrenchIndex) > stage->GetStationaryUnitsCount(currentTrenchIndex))
        OpenTrench();
}

float SceneItemBaseCtrl::GetEnemyWaitTime() const {
    SceneController* manager = SceneController::instance;
    if (manager == nullptr || manager->Mission().currentMissionType != Data::MissionType::CAMPAIGN)
        return 16.0f;
    const Data::MissionItemData* mission = BattleData::GetMissionItem(manager->currentMission);
    const float difficulty =
        mission != nullptr ? static_cast<float>(static_cast<int>(mission->difficulty)) : 0.0f;
    // Twelve missions take off 1, and so does each step of difficulty: mission 24 at difficulty 2
    // gives 16 - 2 - 2 = 12. A mission without a record counts as difficulty 0.
    return 16.0f - static_cast<float>(manager->currentMission) / 12.0f - difficulty;
}

// ---- Damage ----

void SceneItemBaseCtrl::OnReceiveHit(SceneItemBaseCtrl* attacker) {
    // Scales the attacker's hitPoints by the traits of both units, then hands the result to the
    // float overload for boosters and health. For example, 50 from a simulated opponent becomes
    // 75, a shield cuts it to 15, a trench to 7.5, and rounding up gives 8.
    if (attacker == nullptr || attacker->itemData == nullptr || itemData == nullptr) return;
    const Data::SceneItemData& a = *attacker->itemData;
    // Gas that cannot harm this unit leaves before the last attacker or the cruelness is recorded.
    if (a.itemId == IdOf(Id::GAS) && (isMaskActivated || !itemData->isAttackableByGas)) return;
    lastHitByItemId = a.itemId;
    float d = static_cast<float>(attacker->hitPoints);
    if (attacker->isEnemy && AgainstSimulatedOpponent()) d *= 1.5f;
    // The shield works against attackers without a splash radius and leaves at least 1 damage.
    if (itemData->hasShield && a.splashAttackRadius == 0.0f) {
        d *= 0.2f;
        if (d <= 1.0f) d = 1.0f;
    }
    attacker->_combat.cruelness += 4;
    // Drag-and-drop attackers and snipers ignore trench cover.
    if (!a.dragAndDrop && a.itemId != IdOf(Id::SNIPER) && isInTrench) d *= 0.5f;
    // Rounding up keeps a fraction such as 0.5 from being lost as 0. The float argument selects
    // the other overload.
    OnReceiveHit(std::ceil(d));
}

void SceneItemBaseCtrl::OnReceiveHit(float d) {
    // A dead unit takes no more hits, so one that arrives late cannot run Kill a second time from
    // here.
    if (isDestroyed || itemData == nullptr) return;
    SceneController* manager = SceneController::instance;
    if (manager != nullptr) {
        if (isEnemy && manager->isAttack2XBoosterPackActive) d *= 2.0f;
        // The shield booster drops the whole hit, so neither text nor blood is shown.
        if (!isEnemy && manager->isShieldBoosterPackActive) return;
    }
    // The extra damage is r * s / d * 100, so weak hits gain more than strong ones. With r * s =
    // 6, a hit of 50 gains 12 and a hit of 10 gains 60. The test for d > 0 also prevents a
    // division by zero.
    if (!isEnemy && d > 0.0f && engine::Prefs::GetInt("PlayingLevel", 0) >= 10) {
        // Both outside numbers are bounded, so the product cannot overflow and never turns negative.
        const long long r = std::clamp<long long>(RemoteDefaults::GetLong("GPS206_difficulty_system"), 0,
                                                  kMaxDifficultyFactor);
        const long long s =
            std::clamp<long long>(engine::Prefs::GetInt("Winingstreak", 0), 0, kMaxWinningStreak);
        d = d + static_cast<float>(r * s) / d * 100.0f;
    }
    if (isEnemy && d > 0.0f) {
        d +=
            static_cast<float>(std::clamp(engine::Prefs::GetInt("RewardDamage", 0), 0, kMaxPreferenceDamage));
    } else if (!isEnemy && d > 0.0f) {
        // This can take d below zero, for example 5 - 8 = -3, which the lower bound below turns
        // into 0.
        d -=
            static_cast<float>(std::clamp(engine::Prefs::GetInt("ShieldDamage", 0), 0, kMaxPreferenceDamage));
    }
    // A hit never heals.
    const int n = std::max(Data::Truncate(d), 0);
    healthPoints -= n;
    if (healthPoints <= 0) {
        Kill();
    } else {
        if (UIHelper != nullptr) {
            UIHelper->ShowRaisingText(std::to_string(n), engine::Color32{255, 255, 255, 255}, "", 1.0f,
                                      false);
            UIHelper->RefreshHealthBar();
        }
        if (isBoss) BattleEvents::OnBossHealthChanged.Raise();
    }
    // hitPoints is this unit's own damage stat, not the strength of the hit, so units that deal no
    // damage do not bleed. A killing hit reaches this line too.
    if (hitPoints >= 1) _ShowBlood();
}

void SceneItemBaseCtrl::_ShowBlood() {
    SceneController* manager = SceneController::instance;
    if (manager == nullptr || RenderHelper == nullptr) return;
    Vector3 splatter = RenderHelper->GetGameObject()->transform.Position();
    splatter.x += engine::Random::Range(-0.05f, 0.05f);
    splatter.y += engine::Random::Range(-0.05f, 0.05f);
    manager->ShowParticle("BloodSplatterFX", splatter, isEnemy ? 180.0f : 0.0f, 2.0f);
    Vector3 splash = RenderHelper->GetRenderContainerPosition();
    splash.x += engine::Random::Range(-0.1f, 0.1f);
    splash.y += engine::Random::Range(-0.5f, -0.1f);
    manager->ShowParticle("BloodSplashFX", splash, 0.0f, 10.0f);
}

// Reads the same level stat as SetData, so healing is capped at the health the unit started with.
int SceneItemBaseCtrl::FullHealth() const {
    if (itemData == nullptr) return 0;
    return Data::Truncate(
        BattleData::GetLevelItemValue(*itemData, itemLevel, isBoss, BattleData::LevelStat::HEALTH));
}

void SceneItemBaseCtrl::OnReceiveHealth(float health) {
    if (isDestroyed) return;
    // The sum is formed in 64 bits so that a large heal cannot overflow, then limited: 90 + 30
    // with a full health of 100 ends at 100.
    const long long grown = static_cast<long long>(healthPoints) + Data::Truncate(health);
    healthPoints = static_cast<int>(std::clamp<long long>(grown, 0, std::max(FullHealth(), 0)));
}

// ---- Death and unloading ----

void SceneItemBaseCtrl::Kill() {
    healthPoints = 0;
    _combat.cruelness = 0;
    if (WalkHelper != nullptr) WalkHelper->StopWalk();
    if (RenderHelper != nullptr) RenderHelper->SetState(Data::State::DESTROYED);
    if (UIHelper != nullptr) UIHelper->OnUnitKilled();
    if (SpecialHelper != nullptr) SpecialHelper->OnUnitKilled();
    // A gas cloud that dies by any means ends its side's gas attack.
    if (AttackHelper != nullptr) AttackHelper->_EndGasAttack();
    // The dead state, time of death and waiting flag are set before OnUnitKilled, so whoever it
    // notifies already sees a unit that is no longer live. Update counts the unload delay from
    // killedTime.
    isDestroyed = true;
    _combat.killedTime = Now();
    _SetWaitingToUnload(true);
    isOnWire = false;
    OnUnitKilled();
}

void SceneItemBaseCtrl::OnUnitKilled() {
    SceneController* manager = SceneController::instance;
    // Before the war has started a death is not counted, raises no kill event and does not fade,
    // though Kill has already queued the unit for unloading.
    if (manager == nullptr || !manager->warStarted) return;
    manager->OnUnitKilled(this);
    const int id = itemData != nullptr ? itemData->itemId : 0;
    manager->CountDeath(isEnemy, id);
    OnItemKilledEvent.Raise();
    if (manager->isOnMultiplayerMode) {
        manager->NoteMultiplayerDeath(isEnemy, instanceId);
        if (isEnemy) BattleEvents::OnMultiplayerUnitKilled.Raise(instanceId);
    }
    if (manager->Mission().currentMissionType == Data::MissionType::BOSSES && isBoss) manager->Victory();
    if (RenderHelper != nullptr) RenderHelper->FadeOut(2.0f);
}

void SceneItemBaseCtrl::Unload() {
    // Covers a gas cloud that is removed without passing through Kill.
    if (AttackHelper != nullptr) AttackHelper->_EndGasAttack();
    ++lifeCounter;
    GetGameObject()->SetActive(false);
    if (RenderHelper != nullptr) RenderHelper->Unload();
    if (UIHelper != nullptr) UIHelper->Unload();
    if (WalkHelper != nullptr) WalkHelper->Unload();
    if (SpecialHelper != nullptr) SpecialHelper->Unload();
}

// The flag makes OnReceiveHit ignore gas. SetData clears it for the next life.
void SceneItemBaseCtrl::ActivateMask(bool isTrue) {
    isMaskActivated = isTrue;
    if (RenderHelper != nullptr) RenderHelper->WearMask(isTrue);
}

// ---- Attack effects ----

void SceneItemBaseCtrl::PlayAttackEffects(float angle) {
    _PlayAttackEffects(angle, nullptr);
}

void SceneItemBaseCtrl::PlayAttackEffects(float angle, Vector3 position) {
    _PlayAttackEffects(angle, &position);
}

// A null position places the effects at the gun point. The sound plays even if the unit has no
// renderer, but the particles need one.
void SceneItemBaseCtrl::_PlayAttackEffects(float angle, const Vector3* position) {
    _combat.attackFxs.clear();
    if (itemData == nullptr) return;
    if (!itemData->attackSound.empty())
        BattleEvents::OnSound.Raise(itemData->attackSound, false, itemData->attackSoundVolume);
    SceneController* manager = SceneController::instance;
    if (itemData->attackFXs.empty() || RenderHelper == nullptr || !RenderHelper->hasRenderer ||
        manager == nullptr)
        return;
    const Vector3 at = position != nullptr ? *position : RenderHelper->GetGunPointPosition();
    for (const std::string& name : itemData->attackFXs)
        if (PooledEffect* fx = manager->ShowParticle(name, at, angle, -1.0f))
            _combat.attackFxs.push_back({fx, fx->lifeCounter});
    // One listener serves every shot: it stops whatever the latest list holds.
    if (_combat.attackFxKillListener == 0)
        _combat.attackFxKillListener = OnItemKilledEvent.Add([this] { _StopAttackFxs(); }, this);
}

void SceneItemBaseCtrl::_StopAttackFxs() {
    for (const AttackFx& fx : _combat.attackFxs) {
        PooledEffect* effect = fx.effect.Get();
        // A pooled effect that went back and was shown again belongs to someone else now.
        if (effect != nullptr && effect->GetGameObject()->ActiveSelf() && effect->lifeCounter == fx.life)
            effect->Kill();
    }
    _combat.attackFxs.clear();
}

// ---- Position ----

Vector3 SceneItemBaseCtrl::GetActualPosition() const {
    // Starts from the stored position rather than the transform, so a unit whose object was set
    // apart still reports where it stands in the battle.
    Vector3 p = _placement.currentPosition;
    if (RenderHelper != nullptr) {
        p.x += RenderHelper->drawOffset.x;
        p.y += RenderHelper->drawOffset.y;
    }
    return p;
}

void SceneItemBaseCtrl::SetPosition(Vector3 position) {
    _placement.currentPosition = position;
    _placement.currentPositionX = position.x;
    GetGameObject()->transform.SetPosition(position);
    // The index is updated before the move event, so listeners that query it find the new x. An
    // ordinary move also ends the apart state.
    if (_unitIndex != nullptr) {
        _unitIndex->Moved(_poolSlot, _placement.currentPositionX);
        _unitIndex->SetApart(_poolSlot, false);
    }
    OnItemMovedEvent.Raise();
}

// Moves the object alone: the stored position and the x in the index stay, and no move event is
// raised. The index is told that the two differ until the next SetPosition.
void SceneItemBaseCtrl::SetObjectPositionApart(Vector3 position) {
    GetGameObject()->transform.SetPosition(position);
    if (_unitIndex != nullptr) _unitIndex->SetApart(_poolSlot, true);
}

void SceneItemBaseCtrl::_AttachToIndex(UnitIndex* index, int slot) {
    _unitIndex = index;
    _poolSlot = slot;
    // The flag may have been set before the index was attached, so its present value is copied
    // over at once.
    if (_unitIndex != nullptr) _unitIndex->SetWaiting(_poolSlot, waitingToUnload);
}

// Changes the field and its copy in the index together; writing the field directly would leave the
// index out of date.
void SceneItemBaseCtrl::_SetWaitingToUnload(bool waiting) {
    waitingToUnload = waiting;
    if (_unitIndex != nullptr) _unitIndex->SetWaiting(_poolSlot, waiting);
}

// ---- Wire ----

void SceneItemBaseCtrl::_OnTriggerEnter(engine::BoxCollider2D* other) {
    // Overlaps are counted because a unit can touch two wires at once. Leaving one takes the count
    // from 2 to 1, and the unit is still on wire.
    if (other != nullptr && other->GetGameObject()->tag == kWireTag) ++_placement.wireColliderEnterCounter;
    _UpdateIsOnWireStatus();
}

void SceneItemBaseCtrl::_OnTriggerExit(engine::BoxCollider2D* other) {
    // An exit may arrive after SetData has reset the count. Going to -1 would make the next wire
    // contact count as 0 and be missed.
    if (other != nullptr && other->GetGameObject()->tag == kWireTag &&
        _placement.wireColliderEnterCounter > 0)
        --_placement.wireColliderEnterCounter;
    _UpdateIsOnWireStatus();
}

void SceneItemBaseCtrl::_UpdateIsOnWireStatus() {
    isOnWire = _placement.wireColliderEnterCounter > 0;
}
