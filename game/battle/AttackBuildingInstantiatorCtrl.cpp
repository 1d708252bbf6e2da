/*
 * Waits out its delay, then has the current battle create the building at this object's position,
 * matches it to the battle's gas state and sets its attack state.
 */
#include "battle/AttackBuildingInstantiatorCtrl.h"

#include "battle/BattleVisuals.h"
#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "engine/core/GameObject.h"

void AttackBuildingInstantiatorCtrl::Start() {
    if (buildingId == -1) return;
    StartCoroutine(_PlaceLater());
}

engine::Routine AttackBuildingInstantiatorCtrl::_PlaceLater() {
    co_await engine::WaitForSeconds(instantiationTime);
    // Looked up only after the wait, since the battle may have ended meanwhile.
    SceneController* manager = SceneController::instance;
    if (manager == nullptr) co_return;
    SceneItemBaseCtrl* unit =
        manager->AddAttackBuilding(buildingId, true, GetGameObject()->transform.Position());
    _itemInstance = unit;
    if (unit == nullptr) co_return;
    unit->ActivateMask(manager->isGasAttackEnemy);
    if (unit->RenderHelper != nullptr) unit->RenderHelper->SetState(Data::State::ATTACK);
}
