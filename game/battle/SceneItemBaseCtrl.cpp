#include "battle/SceneItemBaseCtrl.h"

#include <algorithm>

#include "battle/BattleData.h"
#include "battle/SceneController.h"
#include "battle/SceneItemAttackHelperCtrl.h"
#include "battle/SceneItemSpecialHelperCtrl.h"
#include "battle/SceneItemUIHelperCtrl.h"
#include "battle/SceneItemWalkHelperCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/WaypointsHelperCtrl.h"
#include "data/Truncate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "presentation/SceneItemRenderHelperCtrl.h"
#include "progress/UtilsStore.h"

using engine::Vector3;

namespace {

engine::Routine EntryRoutine(SceneItemBaseCtrl* unit, float entryTime) {
    if (unit->RenderHelper != nullptr) unit->RenderHelper->SetState(Data::State::ENTRY);
    co_await engine::WaitForSeconds(entryTime);
    unit->finishedEntry = true;
}

StageItemBaseCtrl* CurrentStage() {
    return SceneController::instance != nullptr ? SceneController::instance->stage : nullptr;
}

}  // namespace

void SceneItemBaseCtrl::Awake() {
    engine::GameObject* object = GetGameObject();
    if (RenderHelper == nullptr) RenderHelper = object->GetComponent<SceneItemRenderHelperCtrl>();
    if (UIHelper == nullptr) UIHelper = object->GetComponent<SceneItemUIHelperCtrl>();
    if (WalkHelper == nullptr) WalkHelper = object->GetComponent<SceneItemWalkHelperCtrl>();
    if (AttackHelper == nullptr) AttackHelper = object->GetComponent<SceneItemAttackHelperCtrl>();
    if (SpecialHelper == nullptr) SpecialHelper = object->GetComponent<SceneItemSpecialHelperCtrl>();
}

bool SceneItemBaseCtrl::IsLive() const {
    return GetGameObject()->ActiveSelf() && !waitingToUnload;
}

bool SceneItemBaseCtrl::_IsGuardUnit() const {
    return itemData != nullptr && itemData->isWalkable && !itemData->runAndHit;
}

void SceneItemBaseCtrl::SetData(int itemId, const std::string& givenInstanceId, bool enemy,
                                Vector3 position) {
    ++lifeCounter;
    bunchId = -1;
    SceneController* manager = SceneController::instance;
    instanceId =
        !givenInstanceId.empty() || manager == nullptr ? givenInstanceId : manager->GetUnusedInstanceId();
    isDestroyed = false;
    randomParameter = engine::Random::Range(-1.0f, 1.0f);

    itemData = BattleData::GetSceneItem(itemId);
    if (itemData == nullptr) engine::Log::Error("Unit " + std::to_string(itemId) + " has no record");
    isEnemy = enemy;
    isBoss = BattleData::GetBossItemFromUnit(itemId) != -1;

    // Level 0 stats until the level tables are read here.
    itemLevel = isEnemy ? 0 : BattleData::GetItemLevel(itemId);
    healthPoints = itemData != nullptr ? itemData->healthPoints : 0;
    hitPoints = itemData != nullptr ? itemData->hitPoints : 0;
    attackRange = itemData != nullptr ? itemData->attackRange : 0.0f;

    cruelness = 0;
    isInTrench = false;
    currentTrenchIndex = isEnemy ? 999 : -1;
    SetPosition(position);
    lastAimedTime = 0.0f;
    waitingToUnload = false;

    if (RenderHelper != nullptr) RenderHelper->SetParent(this);
    if (UIHelper != nullptr) UIHelper->SetParent(this);
    if (RenderHelper != nullptr && itemId == static_cast<int>(Data::SceneItemIDs::SPY_GIRL))
        RenderHelper->Blink();

    _targetGuardTrench = -1;
    guardPositionReached = false;
    if (WalkHelper != nullptr) {
        WalkHelper->SetParent(this);
        WalkHelper->OnReachedGuardPosition = nullptr;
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
        AttackHelper->SetParent(this);
        AttackHelper->Init();
    }
    isMaskActivated = false;
    _attackFxs.clear();
    isTrenchOpenForMultiplayer = false;
    OnItemKilledEvent.Clear();
    OnItemMovedEvent.Clear();
    if (SpecialHelper != nullptr && itemData != nullptr && itemData->specialItemTime > 0.0f)
        SpecialHelper->SetParent(this);

    StopAllCoroutines();
    const float entryTime = itemData != nullptr ? itemData->entryTime : 0.0f;
    finishedEntry = entryTime <= 0.0f;
    if (!finishedEntry) StartCoroutine(EntryRoutine(this, entryTime));

    if (!isEnemy) {
        initialShieldDeactivationTime = static_cast<float>(engine::Time::time) +
                                        (itemData != nullptr ? itemData->initialShieldTime : 0.0f);
        initialShieldEnded = false;
    } else {
        initialShieldEnded = true;
    }
    _wireColliderEnterCounter = 0;
    isOnWire = false;
}

float SceneItemBaseCtrl::UnloadDelay() const {
    if (itemData == nullptr) return 3.5f;
    if (itemData->itemId == static_cast<int>(Data::SceneItemIDs::GAS)) return 3.5f;
    if (itemData->isVehicle) return 0.0f;
    return 3.5f;
}

void SceneItemBaseCtrl::Update() {
    const float now = static_cast<float>(engine::Time::time);
    if (waitingToUnload && itemData != nullptr && itemData->destroyAfterKill &&
        now - killedTime > UnloadDelay()) {
        Unload();
        waitingToUnload = false;
    }
    if (!initialShieldEnded && now >= initialShieldDeactivationTime) initialShieldEnded = true;
}

bool SceneItemBaseCtrl::AssignNewGuardDistance() {
    StageItemBaseCtrl* stage = CurrentStage();
    if (stage == nullptr || stage->WaypointsHelper == nullptr || WalkHelper == nullptr || itemData == nullptr)
        return false;
    const int t = stage->occuppiedTrench == -1 ? 0 : stage->occuppiedTrench;
    Vector3 trench;
    if (!stage->WaypointsHelper->TryGetTrenchPosition(t, trench)) return false;
    const float x = trench.x - itemData->guardDistance;
    if (t == _targetGuardTrench || WalkHelper->guardPositionX >= x) return false;
    WalkHelper->guardPositionX = x;
    _targetGuardTrench = t;
    guardPositionReached = false;
    return true;
}

bool SceneItemBaseCtrl::AssignNewGuardDistanceEnemy() {
    StageItemBaseCtrl* stage = CurrentStage();
    if (stage == nullptr || stage->WaypointsHelper == nullptr || WalkHelper == nullptr || itemData == nullptr)
        return false;
    const int t = std::min(stage->TrenchCount() - 1, stage->occuppiedTrenchEnemy);
    Vector3 trench;
    if (!stage->WaypointsHelper->TryGetTrenchPosition(t, trench)) return false;
    const float x = trench.x + itemData->guardDistance;
    if (t == _targetGuardTrench || WalkHelper->guardPositionX <= x) return false;
    WalkHelper->guardPositionX = x;
    _targetGuardTrench = t;
    guardPositionReached = false;
    return true;
}

void SceneItemBaseCtrl::OnUserUnitReachedTrench(int trenchIndex) {
    isInTrench = true;
    currentTrenchIndex = trenchIndex;
    if (WalkHelper != nullptr) {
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
    if (StageItemBaseCtrl* stage = CurrentStage()) stage->OnEnemyUnitReachedTrench(this);
}

void SceneItemBaseCtrl::OnUnitReachedGuardPosition() {
    if (WalkHelper != nullptr) WalkHelper->StopWalk();
    guardPositionReached = true;
    if (itemData != nullptr && itemData->inTrenchAttack) isInTrench = true;
}

void SceneItemBaseCtrl::OpenTrench() {
    isInTrench = false;
    if (WalkHelper != nullptr) WalkHelper->StartWalk();
}

void SceneItemBaseCtrl::OnOccuppiedNewTrench() {
    if (_IsGuardUnit() && AssignNewGuardDistance() && WalkHelper != nullptr) WalkHelper->StartWalk();
}

void SceneItemBaseCtrl::OnOccuppiedNewTrenchEnemy() {
    if (_IsGuardUnit() && AssignNewGuardDistanceEnemy() && WalkHelper != nullptr) WalkHelper->StartWalk();
}

void SceneItemBaseCtrl::Kill() {
    healthPoints = 0;
    cruelness = 0;
    if (WalkHelper != nullptr) WalkHelper->StopWalk();
    if (RenderHelper != nullptr) RenderHelper->SetState(Data::State::DESTROYED);
    if (UIHelper != nullptr) UIHelper->OnUnitKilled();
    if (SpecialHelper != nullptr) SpecialHelper->OnUnitKilled();
    isDestroyed = true;
    killedTime = static_cast<float>(engine::Time::time);
    waitingToUnload = true;
    isOnWire = false;
    OnUnitKilled();
}

void SceneItemBaseCtrl::OnUnitKilled() {
    SceneController* manager = SceneController::instance;
    if (manager == nullptr || !manager->warStarted) return;
    manager->OnUnitKilled(this);
    const int id = itemData != nullptr ? itemData->itemId : 0;
    if (isEnemy) {
        ++manager->killedCount;
        ++manager->killedTable[id];
    } else {
        ++manager->deathCount;
        ++manager->deathTable[id];
    }
    OnItemKilledEvent.Raise();
    if (manager->isOnMultiplayerMode)
        (isEnemy ? manager->killedUnits : manager->diedUnits).push_back(instanceId);
    if (manager->currentMissionType == Data::MissionType::BOSSES && isBoss) manager->Victory();
    if (RenderHelper != nullptr) RenderHelper->FadeOut(2.0f);
}

void SceneItemBaseCtrl::Unload() {
    ++lifeCounter;
    GetGameObject()->SetActive(false);
    if (RenderHelper != nullptr) RenderHelper->Unload();
    if (UIHelper != nullptr) UIHelper->Unload();
    if (WalkHelper != nullptr) WalkHelper->Unload();
    if (SpecialHelper != nullptr) SpecialHelper->Unload();
}

void SceneItemBaseCtrl::ActivateMask(bool isTrue) {
    isMaskActivated = isTrue;
    if (RenderHelper != nullptr) RenderHelper->WearMask(isTrue);
}

void SceneItemBaseCtrl::OnReceiveHealth(float health) {
    if (isDestroyed || itemData == nullptr) return;
    const int full = Data::Truncate(
        Utils::GetLevelItemValue(*itemData, itemLevel, isBoss, ConfigurationItemComponentCtrl::Type::HEALTH));
    healthPoints = std::clamp(healthPoints + Data::Truncate(health), 0, std::max(0, full));
}

void SceneItemBaseCtrl::SetPosition(Vector3 position) {
    _currentPosition = position;
    currentPositionX = position.x;
    GetGameObject()->transform.SetPosition(position);
    OnItemMovedEvent.Raise();
}
