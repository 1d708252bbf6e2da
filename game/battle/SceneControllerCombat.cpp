// The battle manager's spawns and reports that the unit's parts call: time bombs, attack
// buildings, money-bonus pickups and the gas flags.
#include "battle/BattleData.h"
#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/WaypointsHelperCtrl.h"
#include "engine/core/GameObject.h"

using engine::Vector3;
using Id = Data::SceneItemIDs;

// Places time bombs, attack buildings and money-bonus pickups through AddSceneItem and keeps one
// gas flag for each side. A spawn may return null, so callers must check the result. The
// building's side and the pickup's kill callback are set after AddSceneItem returns, too late for
// listeners of its spawn event.
SceneItemBaseCtrl* SceneController::DropTimeBomb(Vector3 pos) {
    return AddSceneItem(static_cast<int>(Id::TIME_BOMB), "", true, pos);
}

SceneItemBaseCtrl* SceneController::AddAttackBuilding(int itemId, bool isEnemy, Vector3 position) {
    SceneItemBaseCtrl* unit = AddSceneItem(itemId, "", true, position);
    // The spawn runs as an enemy item even for the player's building; this write then sets the
    // side without changing the pool it came from.
    if (unit != nullptr) unit->isEnemy = isEnemy;
    return unit;
}

SceneItemBaseCtrl* SceneController::CreateMoneyBonusItem(Vector3 position, std::function<void()> callback) {
    if (stage != nullptr && stage->WaypointsHelper != nullptr &&
        stage->WaypointsHelper->StartPoint != nullptr) {
        const Vector3 start = stage->WaypointsHelper->StartPoint->transform.Position();
        // With the start point at x 2.0, a pickup at 2.1 moves to 2.5, while one at 2.4 stays.
        if (position.x < start.x + 0.3f) position = {start.x + 0.5f, start.y, start.z};
    }
    SceneItemBaseCtrl* item = AddSceneItem(static_cast<int>(Id::MONEY_BONUS_ITEM), "", false, position);
    if (item != nullptr && callback) item->OnItemKilledEvent.Add(std::move(callback));
    return item;
}

void SceneController::OnGasAttackStarted(bool isEnemy) {
    (isEnemy ? isGasAttackEnemy : isGasAttackUser) = true;
}

void SceneController::OnGasAttackEnded(bool isEnemy) {
    (isEnemy ? isGasAttackEnemy : isGasAttackUser) = false;
}
