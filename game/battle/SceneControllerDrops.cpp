// The battle manager's spawn point and drops, masks and gas, the targeting modes and deaths.
#include <algorithm>

#include "battle/AIController.h"
#include "battle/BattleData.h"
#include "battle/BattleEvents.h"
#include "battle/BattleVisuals.h"
#include "battle/BattleWork.h"
#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/SceneItemWalkHelperCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/TutorialController.h"
#include "battle/WaypointsHelperCtrl.h"
#include "data/Config.h"
#include "data/ItemIds.h"
#include "data/UtilsJson.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"

using Data::SceneItemIDs;
using engine::Vector3;

namespace {

// Puts units on the battlefield, runs the targeting modes and settles what a death changes. The
// player's drops pay through UseCost and then go through AddSceneItem, which takes a unit from its
// side's pool, fills it and announces it; enemy drops take the same path without a price. UseMask
// sets a flag per side that later drops read, and a timed routine clears it again. Drag and drop
// arms an item first and charges for it on release. The mode, mask and drag state sits in _drops,
// and BattleEvents carries the changes to listeners.
constexpr int Id(SceneItemIDs id) {
    return static_cast<int>(id);
}

// The member of a bunch at `index`: an officer bunch ends with its grenadier.
int BunchMemberId(int itemId, int index, int count) {
    // In an officer bunch of 4, indices 0 to 2 are officers and index 3 is the grenadier; a bunch
    // of 1 is just the grenadier.
    if (itemId == Id(SceneItemIDs::OFFICER) && index == count - 1) return Id(SceneItemIDs::GRANADE_INFANTRY);
    return itemId;
}

const BattleEvents::LogColor kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

void ShowLog(const std::string& text, BattleEvents::LogColor color, bool topPriority) {
    BattleEvents::OnMessageLog.Raise(text, color, topPriority);
}

}  // namespace

// ---- Positions ----

Vector3 SceneController::_StartPoint() const {
    if (stage != nullptr && stage->WaypointsHelper != nullptr &&
        stage->WaypointsHelper->StartPoint != nullptr)
        return stage->WaypointsHelper->StartPoint->transform.Position();
    // If any link of the chain is missing, callers get a default vector instead of a null
    // dereference.
    return {};
}

Vector3 SceneController::_EndPoint() const {
    if (stage != nullptr && stage->WaypointsHelper != nullptr && stage->WaypointsHelper->EndPoint != nullptr)
        return stage->WaypointsHelper->EndPoint->transform.Position();
    return {};
}

float SceneController::_GroundY() const {
    if (stage != nullptr && stage->GroundLevel != nullptr) return stage->GroundLevel->transform.Position().y;
    // Without a ground object the ground counts as height 0, and the drag clamp works around that
    // value.
    return 0.0f;
}

void SceneController::_PlayDropSound(const Data::SceneItemData& record) {
    if (!record.dropSound.empty()) BattleEvents::OnRandomSound.Raise(record.dropSound, 1.0f);
}

int SceneController::GetUsedItemCount(int itemId) const {
    // Looked up with find, because operator[] would add an entry for an item that was never used.
    auto it = _war.usedItems.find(itemId);
    return it != _war.usedItems.end() ? it->second : 0;
}

// ---- Spawns ----

std::string SceneController::GetUnusedInstanceId() {
    // Bunch ids come from the same counter, so the two kinds of id share one sequence: if this
    // returns "7", the next bunch is number 8.
    return std::to_string(_drops.instanceIdCounter++);
}

SceneItemBaseCtrl* SceneController::AddSceneItem(int itemId, const std::string& instanceId, bool isEnemy,
                                                 Vector3 position) {
    // Tested before the pool is touched, so an unknown id takes no unit out of it.
    if (BattleData::GetSceneItem(itemId) == nullptr) {
        engine::Log::Error("AddSceneItem: unit " + std::to_string(itemId) + " has no record");
        return nullptr;
    }
    SceneItemPooler& pool = isEnemy ? enemyUnitsPooler : userUnitsPooler;
    // The container is filled in at a side's first spawn; one that is already set stays.
    if (pool.container == nullptr) pool.container = SceneItemContainer;
    SceneItemBaseCtrl* unit = pool.GetPooledItem();
    if (unit == nullptr) return nullptr;
    unit->GetGameObject()->SetActive(true);
    // A paratrooper is put at ground height whatever y was passed. The ground object is tested
    // here because _GroundY would otherwise answer 0 and move the unit there.
    if (itemId == Id(SceneItemIDs::PARATROOPER) && stage != nullptr && stage->GroundLevel != nullptr)
        position.y = _GroundY();
    unit->SetData(itemId, instanceId, isEnemy, position);
    // Raised after SetData, so listeners find the unit with its data. Callers set the bunch id,
    // the mask and the walk only after this method returns, so listeners can't count on those.
    BattleEvents::OnUnitAdded.Raise(*unit);
    return unit;
}

// ---- The player's drops ----

void SceneController::DropBunchUnit(int itemId) {
    // A tap cancels any armed drag before it does anything else.
    ReadyDragAndDropUnit(-1);
    if (itemId == Id(SceneItemIDs::MASK)) {
        DropMask();
        return;
    }
    DropBunchUnit(itemId, "", false);
    // The cooldown starts after every tap, a refused price included.
    BattleEvents::OnAllUnitButtonsCooldown.Raise();
}

void SceneController::DropBunchUnit(int itemId, const std::string& instanceId, bool noCost) {
    if (!warStarted) return;
    const Data::SceneItemData* record = BattleData::GetSceneItem(itemId);
    if (record == nullptr) return;
    // One payment covers the whole bunch. It comes after the war and record checks because UseCost
    // takes the money at once. With noCost set, the short circuit skips UseCost entirely, which is
    // how the reinforcement booster drops for free.
    if (!noCost && !UseCost(record->cost.costType, record->cost.cost)) return;
    const int bunch = _drops.instanceIdCounter++;
    const Vector3 start = _StartPoint();
    const int count = record->bunchCount;
    for (int i = 0; i < count; ++i) {
        SceneItemBaseCtrl* unit = AddSceneItem(BunchMemberId(itemId, i, count), instanceId, false, start);
        // A member that can't be spawned is skipped and the others still appear.
        if (unit == nullptr) continue;
        unit->bunchId = bunch;
        if (unit->WalkHelper != nullptr) {
            // All members spawn at the same point, so each gets its own random value, set before
            // it starts to walk.
            unit->WalkHelper->SetInterpolationPosition(engine::Random::Range(0.005f, 0.04f));
            unit->WalkHelper->StartWalk();
        }
        unit->ActivateMask(_drops.isMaskActivatedUser);
        _drops.lastDroppedUnit = unit;
        // Runs once for each placed member and passes the bunch's item id, even for the grenadier
        // at the end of an officer bunch.
        IncrementUsedItems(itemId);
        UpdateSniperPresence();
    }
    _PlayDropSound(*record);
}

SceneItemBaseCtrl* SceneController::DropUnit(int itemId) {
    ReadyDragAndDropUnit(-1);
    if (itemId == Id(SceneItemIDs::MASK)) {
        DropMask();
        return nullptr;
    }
    SceneItemBaseCtrl* unit = DropUnit(itemId, "");
    // Stored even when null, so a refused drop clears the last dropped unit. The button cooldown,
    // unlike that of a bunch tap, starts only when a unit was placed.
    _drops.lastDroppedUnit = unit;
    if (unit != nullptr) BattleEvents::OnUnitButtonCooldown.Raise(itemId);
    return _drops.lastDroppedUnit.Get();
}

SceneItemBaseCtrl* SceneController::DropUnit(int itemId, const std::string& instanceId) {
    if (!warStarted) return nullptr;
    const Data::SceneItemData* record = BattleData::GetSceneItem(itemId);
    if (record == nullptr) return nullptr;
    if (!UseCost(record->cost.costType, record->cost.cost)) return nullptr;
    SceneItemBaseCtrl* unit = AddSceneItem(itemId, instanceId, false, _StartPoint());
    if (unit == nullptr) return nullptr;
    if (unit->WalkHelper != nullptr) unit->WalkHelper->StartWalk();
    unit->ActivateMask(_drops.isMaskActivatedUser);
    _PlayDropSound(*record);
    IncrementUsedItems(itemId);
    UpdateSniperPresence();
    // Raised last, when the unit is walking and has its mask state, and only for drops made
    // through this overload.
    if (isOnMultiplayerMode) BattleEvents::OnMultiplayerDropUnit.Raise(unit, _drops.isMaskActivatedUser);
    return unit;
}

SceneItemBaseCtrl* SceneController::DropUnitMultiplayer(const engine::json::Value& data) {
    const int itemId = Utils::GetInt(data, {"itemId"}, -1);
    if (itemId == -1) return nullptr;
    const float posX = Utils::GetFloat(data, {"posX"}, 999.0f);
    const float posY = Utils::GetFloat(data, {"posY"}, 999.0f);
    // 999 marks a missing coordinate. Both values must be present, otherwise the unit appears at
    // the end point.
    const bool hasPosition = data.Has("posX") && data.Has("posY") && posX != 999.0f && posY != 999.0f;
    // The sender's x is mirrored: posX 3.5 and posY 1 place the unit at (-3.5, 1, 0).
    const Vector3 position = hasPosition ? Vector3(-posX, posY, 0.0f) : _EndPoint();
    SceneItemBaseCtrl* unit =
        AddSceneItem(itemId, Utils::GetString(data, {"instanceId"}, ""), true, position);
    if (unit == nullptr) return nullptr;
    // The random values are taken from the message instead of being drawn here, so the unit
    // follows the sender's copy.
    unit->randomParameter = Utils::GetFloat(data, {"randomParameter"}, 0.0f);
    if (unit->RenderHelper != nullptr) {
        unit->RenderHelper->SetRandomizedPosition(Utils::GetFloat(data, {"randomPosX"}, 0.0f),
                                                  Utils::GetFloat(data, {"randomPosY"}, 0.0f));
        NoteDrawOffset(unit->RenderHelper->drawOffset.x);
    }
    const engine::json::Value* useMask = data.Find("useMask");
    // A message without useMask gives an unmasked unit.
    unit->ActivateMask(useMask != nullptr && useMask->AsFlag());
    return unit;
}

bool SceneController::DropMask() {
    if (!warStarted) return false;
    const Data::SceneItemData* mask = BattleData::GetSceneItem(Id(SceneItemIDs::MASK));
    if (mask == nullptr) return false;
    if (UseCost(mask->cost.costType, mask->cost.cost)) {
        UseMask(false);
        IncrementUsedItems(Id(SceneItemIDs::MASK));
    }
    return false;
}

// ---- Drag and drop ----

void SceneController::ReadyDragAndDropUnit(int itemId) {
    if (itemId == -1) {
        _drops.readyDropUnit = -1;
        _drops.specialItemData = nullptr;
    } else if (const Data::SceneItemData* record = BattleData::GetSceneItem(itemId)) {
        // Affordability is only tested here; the price is taken on release. An item that can't be
        // paid leaves the previously armed one in place. IsCostAvailable refuses fuel, so an item
        // priced in fuel can't be armed.
        if (IsCostAvailable(record->cost.costType, record->cost.cost)) _drops.readyDropUnit = itemId;
    }
    // Both events go out on every call, also when disarming or when the item was refused, so
    // listeners must cope with repeated values.
    BattleEvents::OnDragAndDropArmed.Raise(_drops.readyDropUnit != -1);
    BattleEvents::OnReadyDragAndDropUnit.Raise(_drops.readyDropUnit);
}

void SceneController::OnUpdateDragAndDrop(Vector3 point) {
    // OnStopDragAndDrop refuses to place anything while this flag is unset.
    _drops.allowedDragAndDropPosition = true;
    const float ground = _GroundY();
    // The marker stays within half a unit below the ground. With the ground at 0, a point at y
    // -0.8 gives -0.3, y 2 gives 0 and y -3 gives -0.5.
    BattleEvents::OnShowTarget.Raise(
        Vector3{point.x, std::clamp(point.y + 0.5f, ground - 0.5f, ground), point.z}, true);
}

void SceneController::OnStopDragAndDrop(Vector3 point) {
    BattleEvents::OnHideTarget.Raise();
    const Data::SceneItemData* record =
        _drops.readyDropUnit != -1 ? BattleData::GetSceneItem(_drops.readyDropUnit) : nullptr;
    // UseCost stands last in the chain, so nothing is paid when the position is not allowed or no
    // item is armed.
    if (_drops.allowedDragAndDropPosition && record != nullptr &&
        UseCost(record->cost.costType, record->cost.cost)) {
        const float ground = _GroundY();
        // The same clamp as in OnUpdateDragAndDrop; the two must change together or the unit lands
        // away from the marker.
        const Vector3 target{point.x, std::clamp(point.y + 0.5f, ground - 0.5f, ground), point.z};
        SceneItemBaseCtrl* unit = nullptr;
        if (_drops.readyDropUnit == Id(SceneItemIDs::SPY_GIRL)) {
            // The spy girl enters at the start point and the release point is kept as her target.
            // Other items appear at the release point itself.
            unit = AddSceneItem(_drops.readyDropUnit, "", false, _StartPoint());
            _drops.spygirlTargetPosition = target;
        } else {
            unit = AddSceneItem(_drops.readyDropUnit, "", false, target);
        }
        if (unit != nullptr) {
            unit->ActivateMask(_drops.isMaskActivatedUser);
            _drops.lastDroppedUnit = unit;
            BattleEvents::OnUnitButtonCooldown.Raise(_drops.readyDropUnit);
        }
        // The tutorial is told only in campaign mission 2, and only while its drag step is
        // playing.
        if (_mission.currentMissionType == Data::MissionType::CAMPAIGN && currentMission == 2 &&
            TutorialController::instance != nullptr && TutorialController::instance->dragGranadeStepIsPlaying)
            TutorialController::instance->OnAfterDragAndDrop();
        _PlayDropSound(*record);
        IncrementUsedItems(_drops.readyDropUnit);
    }
    // Disarms after every release, a refused one included. It must stay last, because the code
    // above still reads readyDropUnit.
    ReadyDragAndDropUnit(-1);
}

// ---- Enemy drops ----

SceneItemBaseCtrl* SceneController::DropEnemy(int unitId) {
    return DropEnemy(unitId, _EndPoint());
}

SceneItemBaseCtrl* SceneController::DropEnemy(int unitId, Vector3 position) {
    if (!warStarted) return nullptr;
    SceneItemBaseCtrl* unit = AddSceneItem(unitId, "", true, position);
    if (unit == nullptr) return nullptr;
    if (unit->WalkHelper != nullptr) unit->WalkHelper->StartWalk();
    unit->ActivateMask(_drops.isMaskActivatedEnemy);
    return unit;
}

void SceneController::DropBunchEnemy(int itemId, const std::string& instanceId) {
    if (!warStarted) return;
    const Data::SceneItemData* record = BattleData::GetSceneItem(itemId);
    if (record == nullptr) return;
    const int bunch = _drops.instanceIdCounter++;
    const int count = record->bunchCount;
    const Vector3 end = _EndPoint();
    for (int i = 0; i < count; ++i) {
        SceneItemBaseCtrl* unit = AddSceneItem(BunchMemberId(itemId, i, count), instanceId, true, end);
        if (unit == nullptr) continue;
        unit->bunchId = bunch;
        if (unit->WalkHelper != nullptr) {
            unit->WalkHelper->SetInterpolationPosition(engine::Random::Range(0.005f, 0.04f));
            unit->WalkHelper->StartWalk();
        }
        unit->ActivateMask(_drops.isMaskActivatedEnemy);
    }
    // One behaviour is drawn for the whole bunch and stored under the number its members carry in
    // bunchId.
    bunchBehaviourMap[bunch] = _DrawBunchBehaviour(itemId);
}

SceneItemBaseCtrl* SceneController::DropTimeBomb(Vector3 position) {
    return AddSceneItem(Id(SceneItemIDs::TIME_BOMB), "", true, position);
}

SceneItemBaseCtrl* SceneController::AddAttackBuilding(int itemId, bool isEnemy, Vector3 position) {
    SceneItemBaseCtrl* unit = AddSceneItem(itemId, "", true, position);
    if (unit != nullptr) unit->isEnemy = isEnemy;
    return unit;
}

// ---- Masks and gas ----

void SceneController::StopBattleRoutine(engine::RoutineHandle& handle) {
    // Stopping and clearing belong together, so that no handle to a stopped routine is kept. The
    // mask and both modes go through here before they start a new routine.
    engine::Routines::Stop(handle);
    handle = {};
}

void SceneController::UseMask(bool isEnemy) {
    (isEnemy ? _drops.isMaskActivatedEnemy : _drops.isMaskActivatedUser) = true;
    // The flag serves units dropped later; the loop reaches those already on the field.
    for (SceneItemBaseCtrl* unit : _Units(isEnemy))
        if (unit->IsLive()) unit->ActivateMask(true);
    // A second purchase restarts the wear time.
    engine::RoutineHandle& routine = isEnemy ? _drops.maskRemovalRoutineEnemy : _drops.maskRemovalRoutineUser;
    StopBattleRoutine(routine);
    routine = StartBattleRoutine(_MaskRemovalRoutine(isEnemy));
    // Only the player's own masks are reported to the opponent, here and when they come off.
    if (!isEnemy && isOnMultiplayerMode) BattleEvents::OnMultiplayerMask.Raise(true);
}

engine::Routine SceneController::_MaskRemovalRoutine(bool isEnemy) {
    const Data::SceneItemData* mask = BattleData::GetSceneItem(Id(SceneItemIDs::MASK));
    // Without a mask record the wait is 0 seconds.
    auto wait = engine::WaitForSeconds(mask != nullptr ? mask->specialItemDuration : 0.0f);
    co_await std::move(wait);
    (isEnemy ? _drops.isMaskActivatedEnemy : _drops.isMaskActivatedUser) = false;
    // The unit list is fetched after the wait, so units that joined in the meantime lose their
    // masks too.
    for (SceneItemBaseCtrl* unit : _Units(isEnemy))
        if (unit->IsLive()) unit->ActivateMask(false);
    if (!isEnemy && isOnMultiplayerMode) BattleEvents::OnMultiplayerMask.Raise(false);
}

void SceneController::OnGasAttackStarted(bool isEnemy) {
    if (isEnemy) {
        isGasAttackEnemy = true;
        ShowLog("GAS GAS GAS!", {1.0f, 1.0f, 1.0f, 1.0f}, false);
        // When the enemy uses gas, its own units mask up at once. Against the player's gas they
        // react only after a delay.
        UseMask(true);
        return;
    }
    _drops.isGasAttackUser = true;
    if (IsAgainstSimulatedOpponent()) BattleEvents::OnMultiplayerMaskNeeded.Raise();
    // This value only decides whether the enemy reacts at all; _EnemyMaskReaction draws its own
    // delay. A reaction still waiting from an earlier attack is stopped and started again.
    if (GetEnemyWearMaskTime() > 0.0f) {
        StopBattleRoutine(_drops.enemyMaskReactionRoutine);
        _drops.enemyMaskReactionRoutine = StartBattleRoutine(_EnemyMaskReaction());
    }
}

engine::Routine SceneController::_EnemyMaskReaction() {
    auto wait = engine::WaitForSeconds(GetEnemyWearMaskTime());
    co_await std::move(wait);
    // The gas may have ended during the wait, and then the enemy doesn't put masks on.
    if (_drops.isGasAttackUser) UseMask(true);
}

void SceneController::OnGasAttackEnded(bool isEnemy) {
    (isEnemy ? isGasAttackEnemy : _drops.isGasAttackUser) = false;
}

float SceneController::GetEnemyWearMaskTime() const {
    float a = 19.0f;
    float d = 0.0f;
    if (_mission.currentMissionType == Data::MissionType::CAMPAIGN) {
        // Campaign missions before 27 return 0, which OnGasAttackStarted takes as no reaction.
        if (currentMission < 27) return 0.0f;
        a = 19.0f - static_cast<float>(currentMission) / 7.0f;
        const Data::MissionItemData* mission = BattleData::GetMissionItem(currentMission);
        d = static_cast<float>(mission != nullptr ? static_cast<int>(mission->difficulty) : 0);
    }
    // Outside the campaign the delay lies between 15 and 19 seconds. In campaign mission 35 with
    // difficulty value 1, a is 14 and d is 1, so it lies between 11 and 13. Later missions shorten
    // it through a.
    return engine::Random::Range(d + a - 4.0f, a - d);
}

// ---- Special items and the targeting modes ----

void SceneController::DropSpecialItem(int itemId) {
    if (!warStarted) return;
    const Data::SceneItemData* record = BattleData::GetSceneItem(itemId);
    if (record == nullptr) return;
    bool holds = true;
    for (std::size_t i = 0; i < record->requiredItems.size(); ++i) {
        // The two lists are paired by index. A required item without a number needs 0 units, so it
        // is met in any case.
        const int needed = i < record->numberOfItemsRequired.size() ? record->numberOfItemsRequired[i] : 0;
        if (GetUserUnitCount(record->requiredItems[i]) < needed) holds = false;
    }
    if (!holds) {
        if (itemId == Id(SceneItemIDs::USER_ARTILLERY)) ShowLog("No Officer!", kYellow, false);
        return;
    }
    if (itemId == Id(SceneItemIDs::MASK)) {
        // Tested before UseCost, so a mask that is already worn costs nothing.
        if (_drops.isMaskActivatedUser) {
            ShowLog("Already used!", kYellow, false);
        } else if (UseCost(record->cost.costType, record->cost.cost)) {
            UseMask(false);
            IncrementUsedItems(itemId);
        }
    } else if (itemId == Id(SceneItemIDs::USER_ARTILLERY) && !_drops.isOnArtilleryMode) {
        // Neither this method nor OnArtilleryMode takes the item's price; entering the mode only
        // switches the targeting on. The aircraft branch works the same way.
        OnArtilleryMode();
    } else if (itemId == Id(SceneItemIDs::FIGHTER_JET) && !_drops.isOnAircraftMode) {
        OnAircraftMode();
    }
}

engine::Routine SceneController::_ModeRoutine(bool artillery) {
    // The mode flag follows the mode event by half a second. Until then the mode counts as off,
    // and an exit in that time stops the routine.
    auto wait = engine::WaitForSeconds(0.5f);
    co_await std::move(wait);
    (artillery ? _drops.isOnArtilleryMode : _drops.isOnAircraftMode) = true;
}

void SceneController::OnArtilleryMode() {
    SceneItemBaseCtrl* officer = nullptr;
    // Picks the officer farthest to the right; on equal x the first one found stays.
    for (SceneItemBaseCtrl* unit : GetUserUnits(Id(SceneItemIDs::OFFICER)))
        if (officer == nullptr || unit->GetPositionX() > officer->GetPositionX()) officer = unit;
    // The previous officer's handlers go first. Otherwise entering the mode again with the same
    // officer would subscribe twice.
    if (SceneItemBaseCtrl* previous = _drops.artilleryControllingOfficer.Get()) {
        previous->OnItemKilledEvent.RemoveOwner(this);
        previous->OnItemMovedEvent.RemoveOwner(this);
    }
    _drops.artilleryControllingOfficer = officer;
    if (officer != nullptr) {
        // Both handlers are added with this manager as their owner, the key by which RemoveOwner
        // finds them. The officer's death ends the mode.
        officer->OnItemKilledEvent.Add(
            [this, officer] {
                ExitArtillery();
                officer->OnItemKilledEvent.RemoveOwner(this);
                officer->OnItemMovedEvent.RemoveOwner(this);
                _drops.artilleryControllingOfficer = nullptr;
            },
            this);
        // The range is reset whenever the officer reports a move.
        officer->OnItemMovedEvent.Add([] { BattleEvents::OnResetArtilleryRange.Raise(); }, this);
    }
    StopBattleRoutine(_drops.artilleryModeRoutine);
    _drops.artilleryModeRoutine = StartBattleRoutine(_ModeRoutine(true));
    BattleEvents::OnArtilleryMode.Raise();
}

void SceneController::ExitArtillery() {
    _drops.isOnArtilleryMode = false;
    // Stops a start that is still waiting, which would otherwise set the flag again after the
    // exit.
    StopBattleRoutine(_drops.artilleryModeRoutine);
    BattleEvents::OnExitArtilleryMode.Raise();
}

void SceneController::OnAircraftMode() {
    StopBattleRoutine(_drops.aircraftModeRoutine);
    _drops.aircraftModeRoutine = StartBattleRoutine(_ModeRoutine(false));
    BattleEvents::OnAircraftMode.Raise();
}

void SceneController::ExitAircraft() {
    _drops.isOnAircraftMode = false;
    StopBattleRoutine(_drops.aircraftModeRoutine);
    BattleEvents::OnExitAircraftMode.Raise();
}

// ---- Deaths ----

void SceneController::OnUnitKilled(SceneItemBaseCtrl* unit) {
    if (unit == nullptr) return;
    if (stage != nullptr) stage->OnUnitKilled(unit);
    // A killed enemy brings the player resources; a lost unit of the player is only announced.
    if (unit->isEnemy) {
        GainResourceFromUnit(unit);
    } else {
        BattleEvents::OnUserUnitKilled.Raise(unit);
    }
    if (__Config::newAISystem && AIController::instance != nullptr)
        AIController::instance->OnUnitKilled(unit);
    UpdateSniperPresence();
    if (unit->itemData != nullptr && !unit->itemData->deadSound.empty())
        BattleEvents::OnSound.Raise(unit->itemData->deadSound, false, 0.7f);
    // A reference, so the lines below write to the side that lost the unit. The record's value is
    // taken off and the final result is held at 0: 10 less 12 ends as 0.
    int& morale = unit->isEnemy ? _mission.moraleEnemy : _mission.moraleUser;
    morale -= unit->itemData != nullptr ? unit->itemData->morale : 0;
    BattleEvents::OnMoraleChanged.Raise();
    if (morale < 0) morale = 0;
    // The general death event comes last, after resources, sounds and morale are dealt with.
    BattleEvents::OnUnitDied.Raise(*unit);
}

void SceneController::CountDeath(bool isEnemy, int itemId) {
    if (isEnemy) {
        ++_war.killedCount;
        // A first death of an item id creates its entry at 0 before the increment. The total and
        // the per-item table must grow together.
        ++_war.killedTable[itemId];
    } else {
        ++_war.deathCount;
        ++_war.deathTable[itemId];
    }
}

void SceneController::NoteMultiplayerDeath(bool isEnemy, const std::string& instanceId) {
    (isEnemy ? _war.killedUnits : _war.diedUnits).push_back(instanceId);
}
