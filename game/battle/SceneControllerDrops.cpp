// The battle manager's spawn point and drops, masks and gas, the targeting modes and deaths.
#include <algorithm>

#include "battle/AIController.h"
#include "battle/BattleData.h"
#include "battle/BattleWork.h"
#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/SceneItemWalkHelperCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/TutorialController.h"
#include "battle/WaypointsHelperCtrl.h"
#include "data/Config.h"
#include "data/ItemIds.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "presentation/CameraController.h"
#include "presentation/SoundController.h"
#include "ui/UIController.h"
#include "ui/windows/GameOverlayWindowCtrl.h"

using Data::SceneItemIDs;
using engine::Vector3;

namespace {

constexpr int Id(SceneItemIDs id) {
    return static_cast<int>(id);
}

// The member of a bunch at `index`: an officer bunch ends with its grenadier.
int BunchMemberId(int itemId, int index, int count) {
    if (itemId == Id(SceneItemIDs::OFFICER) && index == count - 1) return Id(SceneItemIDs::GRANADE_INFANTRY);
    return itemId;
}

const UIController::LogColor kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

void ShowLog(const std::string& text, UIController::LogColor color, bool topPriority) {
    if (UIController::instance != nullptr) UIController::instance->ShowMessageLog(text, color, topPriority);
}

GameOverlayWindowCtrl* Hud() {
    return GameOverlayWindowCtrl::instance;
}

}  // namespace

// ---- Positions ----

Vector3 SceneController::_StartPoint() const {
    if (stage != nullptr && stage->WaypointsHelper != nullptr &&
        stage->WaypointsHelper->StartPoint != nullptr)
        return stage->WaypointsHelper->StartPoint->transform.Position();
    return {};
}

Vector3 SceneController::_EndPoint() const {
    if (stage != nullptr && stage->WaypointsHelper != nullptr && stage->WaypointsHelper->EndPoint != nullptr)
        return stage->WaypointsHelper->EndPoint->transform.Position();
    return {};
}

float SceneController::_GroundY() const {
    if (stage != nullptr && stage->GroundLevel != nullptr) return stage->GroundLevel->transform.Position().y;
    return 0.0f;
}

void SceneController::_PlayDropSound(const Data::SceneItemData& record) {
    if (!record.dropSound.empty() && SoundController::instance != nullptr)
        SoundController::instance->PlayRandomSoundEffect(record.dropSound, 1.0f);
}

int SceneController::GetUsedItemCount(int itemId) const {
    auto it = usedItems.find(itemId);
    return it != usedItems.end() ? it->second : 0;
}

// ---- Spawns ----

std::string SceneController::GetUnusedInstanceId() {
    return std::to_string(_instanceIdCounter++);
}

SceneItemBaseCtrl* SceneController::AddSceneItem(int itemId, const std::string& instanceId, bool isEnemy,
                                                 Vector3 position) {
    if (BattleData::GetSceneItem(itemId) == nullptr) {
        engine::Log::Error("AddSceneItem: unit " + std::to_string(itemId) + " has no record");
        return nullptr;
    }
    SceneItemPooler& pool = isEnemy ? enemyUnitsPooler : userUnitsPooler;
    if (pool.container == nullptr) pool.container = SceneItemContainer;
    SceneItemBaseCtrl* unit = pool.GetPooledItem();
    if (unit == nullptr) return nullptr;
    unit->GetGameObject()->SetActive(true);
    if (itemId == Id(SceneItemIDs::PARATROOPER) && stage != nullptr && stage->GroundLevel != nullptr)
        position.y = _GroundY();
    unit->SetData(itemId, instanceId, isEnemy, position);
    OnUnitAddedEvent.Raise(*unit);
    return unit;
}

// ---- The player's drops ----

void SceneController::DropBunchUnit(int itemId) {
    ReadyDragAndDropUnit(-1);
    if (itemId == Id(SceneItemIDs::MASK)) {
        DropMask();
        return;
    }
    DropBunchUnit(itemId, "", false);
    // The cooldown starts after every tap, a refused price included.
    if (Hud() != nullptr) Hud()->StartProgressForAllItemButtons();
}

void SceneController::DropBunchUnit(int itemId, const std::string& instanceId, bool noCost) {
    if (!warStarted) return;
    const Data::SceneItemData* record = BattleData::GetSceneItem(itemId);
    if (record == nullptr) return;
    if (!noCost && !UseCost(record->cost.costType, record->cost.cost)) return;
    const int bunch = _instanceIdCounter++;
    const Vector3 start = _StartPoint();
    const int count = record->bunchCount;
    for (int i = 0; i < count; ++i) {
        SceneItemBaseCtrl* unit = AddSceneItem(BunchMemberId(itemId, i, count), instanceId, false, start);
        if (unit == nullptr) continue;
        unit->bunchId = bunch;
        if (unit->WalkHelper != nullptr) {
            unit->WalkHelper->SetInterpolationPosition(engine::Random::Range(0.005f, 0.04f));
            unit->WalkHelper->StartWalk();
        }
        unit->ActivateMask(isMaskActivatedUser);
        lastDroppedUnit = unit;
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
    lastDroppedUnit = unit;
    if (unit != nullptr && Hud() != nullptr) Hud()->StartProgressForItemButton(itemId);
    return lastDroppedUnit.Get();
}

SceneItemBaseCtrl* SceneController::DropUnit(int itemId, const std::string& instanceId) {
    if (!warStarted) return nullptr;
    const Data::SceneItemData* record = BattleData::GetSceneItem(itemId);
    if (record == nullptr) return nullptr;
    if (!UseCost(record->cost.costType, record->cost.cost)) return nullptr;
    SceneItemBaseCtrl* unit = AddSceneItem(itemId, instanceId, false, _StartPoint());
    if (unit == nullptr) return nullptr;
    if (unit->WalkHelper != nullptr) unit->WalkHelper->StartWalk();
    unit->ActivateMask(isMaskActivatedUser);
    _PlayDropSound(*record);
    IncrementUsedItems(itemId);
    UpdateSniperPresence();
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
        _readyDropUnit = -1;
        _specialItemData = nullptr;
    } else if (const Data::SceneItemData* record = BattleData::GetSceneItem(itemId)) {
        if (IsCostAvailable(record->cost.costType, record->cost.cost)) _readyDropUnit = itemId;
    }
    if (CameraController::instance != nullptr)
        CameraController::instance->dragAndDropSceneItem = _readyDropUnit != -1;
    if (Hud() != nullptr) Hud()->ReadyDragAndDropUnit(_readyDropUnit);
}

void SceneController::OnUpdateDragAndDrop(Vector3 point) {
    _allowedDragAndDropPosition = true;
    const float ground = _GroundY();
    if (Hud() != nullptr)
        Hud()->ShowTargetItem(Vector3{point.x, std::clamp(point.y + 0.5f, ground - 0.5f, ground), point.z},
                              true);
}

void SceneController::OnStopDragAndDrop(Vector3 point) {
    if (Hud() != nullptr) Hud()->HideTargetItem();
    const Data::SceneItemData* record =
        _readyDropUnit != -1 ? BattleData::GetSceneItem(_readyDropUnit) : nullptr;
    if (_allowedDragAndDropPosition && record != nullptr &&
        UseCost(record->cost.costType, record->cost.cost)) {
        const float ground = _GroundY();
        const Vector3 target{point.x, std::clamp(point.y + 0.5f, ground - 0.5f, ground), point.z};
        SceneItemBaseCtrl* unit = nullptr;
        if (_readyDropUnit == Id(SceneItemIDs::SPY_GIRL)) {
            unit = AddSceneItem(_readyDropUnit, "", false, _StartPoint());
            spygirlTargetPosition = target;
        } else {
            unit = AddSceneItem(_readyDropUnit, "", false, target);
        }
        if (unit != nullptr) {
            unit->ActivateMask(isMaskActivatedUser);
            lastDroppedUnit = unit;
            if (Hud() != nullptr) Hud()->StartProgressForItemButton(_readyDropUnit);
        }
        if (currentMissionType == Data::MissionType::CAMPAIGN && currentMission == 2 &&
            TutorialController::instance != nullptr && TutorialController::instance->dragGranadeStepIsPlaying)
            TutorialController::instance->OnAfterDragAndDrop();
        _PlayDropSound(*record);
        IncrementUsedItems(_readyDropUnit);
    }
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
    unit->ActivateMask(isMaskActivatedEnemy);
    return unit;
}

void SceneController::DropBunchEnemy(int itemId, const std::string& instanceId) {
    if (!warStarted) return;
    const Data::SceneItemData* record = BattleData::GetSceneItem(itemId);
    if (record == nullptr) return;
    const int bunch = _instanceIdCounter++;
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
        unit->ActivateMask(isMaskActivatedEnemy);
    }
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
    engine::Routines::Stop(handle);
    handle = {};
}

void SceneController::UseMask(bool isEnemy) {
    (isEnemy ? isMaskActivatedEnemy : isMaskActivatedUser) = true;
    for (SceneItemBaseCtrl* unit : _Units(isEnemy))
        if (unit->IsLive()) unit->ActivateMask(true);
    // A second purchase restarts the wear time.
    engine::RoutineHandle& routine = isEnemy ? _maskRemovalRoutineEnemy : _maskRemovalRoutineUser;
    StopBattleRoutine(routine);
    routine = StartBattleRoutine(_MaskRemovalRoutine(isEnemy));
}

engine::Routine SceneController::_MaskRemovalRoutine(bool isEnemy) {
    const Data::SceneItemData* mask = BattleData::GetSceneItem(Id(SceneItemIDs::MASK));
    auto wait = engine::WaitForSeconds(mask != nullptr ? mask->specialItemDuration : 0.0f);
    co_await std::move(wait);
    (isEnemy ? isMaskActivatedEnemy : isMaskActivatedUser) = false;
    for (SceneItemBaseCtrl* unit : _Units(isEnemy))
        if (unit->IsLive()) unit->ActivateMask(false);
}

void SceneController::OnGasAttackStarted(bool isEnemy) {
    if (isEnemy) {
        isGasAttackEnemy = true;
        ShowLog("GAS GAS GAS!", {1.0f, 1.0f, 1.0f, 1.0f}, false);
        UseMask(true);
        return;
    }
    isGasAttackUser = true;
    if (GetEnemyWearMaskTime() > 0.0f) {
        StopBattleRoutine(_enemyMaskReactionRoutine);
        _enemyMaskReactionRoutine = StartBattleRoutine(_EnemyMaskReaction());
    }
}

engine::Routine SceneController::_EnemyMaskReaction() {
    auto wait = engine::WaitForSeconds(GetEnemyWearMaskTime());
    co_await std::move(wait);
    if (isGasAttackUser) UseMask(true);
}

void SceneController::OnGasAttackEnded(bool isEnemy) {
    (isEnemy ? isGasAttackEnemy : isGasAttackUser) = false;
}

float SceneController::GetEnemyWearMaskTime() const {
    float a = 19.0f;
    float d = 0.0f;
    if (currentMissionType == Data::MissionType::CAMPAIGN) {
        if (currentMission < 27) return 0.0f;
        a = 19.0f - static_cast<float>(currentMission) / 7.0f;
        const Data::MissionItemData* mission = BattleData::GetMissionItem(currentMission);
        d = static_cast<float>(mission != nullptr ? static_cast<int>(mission->difficulty) : 0);
    }
    return engine::Random::Range(d + a - 4.0f, a - d);
}

// ---- Special items and the targeting modes ----

void SceneController::DropSpecialItem(int itemId) {
    if (!warStarted) return;
    const Data::SceneItemData* record = BattleData::GetSceneItem(itemId);
    if (record == nullptr) return;
    bool holds = true;
    for (std::size_t i = 0; i < record->requiredItems.size(); ++i) {
        const int needed = i < record->numberOfItemsRequired.size() ? record->numberOfItemsRequired[i] : 0;
        if (GetUserUnitCount(record->requiredItems[i]) < needed) holds = false;
    }
    if (!holds) {
        if (itemId == Id(SceneItemIDs::USER_ARTILLERY)) ShowLog("No Officer!", kYellow, false);
        return;
    }
    if (itemId == Id(SceneItemIDs::MASK)) {
        if (isMaskActivatedUser) {
            ShowLog("Already used!", kYellow, false);
        } else if (UseCost(record->cost.costType, record->cost.cost)) {
            UseMask(false);
            IncrementUsedItems(itemId);
        }
    } else if (itemId == Id(SceneItemIDs::USER_ARTILLERY) && !isOnArtilleryMode) {
        OnArtilleryMode();
    } else if (itemId == Id(SceneItemIDs::FIGHTER_JET) && !isOnAircraftMode) {
        OnAircraftMode();
    }
}

engine::Routine SceneController::_ModeRoutine(bool artillery) {
    auto wait = engine::WaitForSeconds(0.5f);
    co_await std::move(wait);
    (artillery ? isOnArtilleryMode : isOnAircraftMode) = true;
}

void SceneController::OnArtilleryMode() {
    SceneItemBaseCtrl* officer = nullptr;
    for (SceneItemBaseCtrl* unit : GetUserUnits(Id(SceneItemIDs::OFFICER)))
        if (officer == nullptr || unit->GetPositionX() > officer->GetPositionX()) officer = unit;
    if (SceneItemBaseCtrl* previous = artilleryControllingOfficer.Get()) {
        previous->OnItemKilledEvent.RemoveOwner(this);
        previous->OnItemMovedEvent.RemoveOwner(this);
    }
    artilleryControllingOfficer = officer;
    if (officer != nullptr) {
        officer->OnItemKilledEvent.Add(
            [this, officer] {
                ExitArtillery();
                officer->OnItemKilledEvent.RemoveOwner(this);
                officer->OnItemMovedEvent.RemoveOwner(this);
                artilleryControllingOfficer = nullptr;
            },
            this);
        officer->OnItemMovedEvent.Add(
            [] {
                if (Hud() != nullptr) Hud()->ResetArtilleryRangeCirclePosition();
            },
            this);
    }
    StopBattleRoutine(_artilleryModeRoutine);
    _artilleryModeRoutine = StartBattleRoutine(_ModeRoutine(true));
    if (Hud() != nullptr) Hud()->OnArtilleryMode();
}

void SceneController::ExitArtillery() {
    isOnArtilleryMode = false;
    StopBattleRoutine(_artilleryModeRoutine);
    if (Hud() != nullptr) Hud()->OnExitArtilleryMode();
}

void SceneController::OnAircraftMode() {
    StopBattleRoutine(_aircraftModeRoutine);
    _aircraftModeRoutine = StartBattleRoutine(_ModeRoutine(false));
    if (Hud() != nullptr) Hud()->OnAircraftMode();
}

void SceneController::ExitAircraft() {
    isOnAircraftMode = false;
    StopBattleRoutine(_aircraftModeRoutine);
    if (Hud() != nullptr) Hud()->OnExitAircraftMode();
}

// ---- Deaths ----

void SceneController::OnUnitKilled(SceneItemBaseCtrl* unit) {
    if (unit == nullptr) return;
    if (stage != nullptr) stage->OnUnitKilled(unit);
    if (unit->isEnemy) {
        GainResourceFromUnit(unit);
    } else if (Hud() != nullptr) {
        Hud()->OnUnitKilled(unit);
    }
    if (__Config::newAISystem && AIController::instance != nullptr)
        AIController::instance->OnUnitKilled(unit);
    UpdateSniperPresence();
    if (unit->itemData != nullptr && !unit->itemData->deadSound.empty() &&
        SoundController::instance != nullptr)
        SoundController::instance->PlaySoundEffect(unit->itemData->deadSound, false, 0.7f);
    int& morale = unit->isEnemy ? moraleEnemy : moraleUser;
    morale -= unit->itemData != nullptr ? unit->itemData->morale : 0;
    if (Hud() != nullptr) Hud()->RefreshMorale();
    if (morale < 0) morale = 0;
    OnUnitDiedEvent.Raise(*unit);
}
