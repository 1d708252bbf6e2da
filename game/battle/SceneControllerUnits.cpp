// The battle manager's pools, unit queries and trench orders.
#include <algorithm>

#include "battle/BattleData.h"
#include "battle/BattleEvents.h"
#include "battle/BattleTemplates.h"
#include "battle/BattleVisuals.h"
#include "battle/BattleWork.h"
#include "battle/ProjectileCtrl.h"
#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/SceneItemWalkHelperCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/WaypointsHelperCtrl.h"
#include "data/ItemIds.h"
#include "data/Items.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr int kMoneyBonusItem = static_cast<int>(Data::SceneItemIDs::MONEY_BONUS_ITEM);

// Decides whether a unit may stand for its side's front. A dead unit waiting to be unloaded is
// left out, but a vehicle in that state still counts; drag-and-drop items never do.
bool CountsAsFrontUnit(const SceneItemBaseCtrl* unit, bool skipMoneyBonus) {
    if (!unit->GetGameObject()->ActiveSelf() || unit->itemData == nullptr) return false;
    if (unit->waitingToUnload && !unit->itemData->isVehicle) return false;
    if (unit->itemData->dragAndDrop) return false;
    if (skipMoneyBonus && unit->itemData->itemId == kMoneyBonusItem) return false;
    return true;
}

// Gives -1 for a unit without a record, so the id searches below need no null test of their own.
int RecordId(const SceneItemBaseCtrl* unit) {
    return unit->itemData != nullptr ? unit->itemData->itemId : -1;
}

void Whistle() {
    BattleEvents::OnSound.Raise("whistle", false, 0.3f);
}

}  // namespace

// Hands out the live pool itself, not a copy. A caller whose loop may add or remove units must
// copy it first, as the trench orders do.
const std::vector<SceneItemBaseCtrl*>& SceneController::_Units(bool isEnemy) const {
    return isEnemy ? enemyUnitsPooler.pooledItems : userUnitsPooler.pooledItems;
}

// The index that belongs to the same side's pool: the slots it yields are positions in the list
// _Units returns for the same flag, so the two must be asked for together.
const UnitIndex& SceneController::_Index(bool isEnemy) const {
    return isEnemy ? enemyUnitsPooler.index : userUnitsPooler.index;
}

// ---- Pools ----

void SceneController::_ConfigurePools() {
    userUnitsPooler.container = SceneItemContainer;
    enemyUnitsPooler.container = SceneItemContainer;
    BattleTemplates::ApplySceneDefaults(*this);
}

// Clears both sides' units and their prefabs; the unit UI goes too only on request. Particles,
// projectiles and sprites have their own resets and are not touched here.
void SceneController::_ResetBattlePools(bool withUnitUI) {
    userUnitsPooler.Reset();
    enemyUnitsPooler.Reset();
    ResetSceneItemPrefabsPooler();
    if (withUnitUI) ResetSceneItemUIPooler();
}

void SceneController::ReturnSceneItemPrefab(GameObject* item) {
    sceneItemPrefabsPoolers.Return(item);
}
void SceneController::ResetSceneItemPrefabsPooler() {
    sceneItemPrefabsPoolers.ResetAll();
}

void SceneController::ReturnSceneItemSprite(GameObject* item) {
    sceneItemSpritesPoolers.Return(item);
}
void SceneController::ResetSceneItemSpritesPooler() {
    sceneItemSpritesPoolers.ResetAll();
}

void SceneController::ReturnSceneItemPixelSprite(GameObject* item) {
    sceneItemPixelSpritesPoolers.Return(item);
}
void SceneController::ResetSceneItemPixelSpritesPooler() {
    sceneItemPixelSpritesPoolers.ResetAll();
}

SceneItemUICtrl* SceneController::GetSceneItemUIByName(const std::string& name) {
    return sceneItemUIPooler.GetComponentOf<SceneItemUICtrl>(name);
}
void SceneController::ReturnSceneItemUI(GameObject* item) {
    // Null is accepted here and ignored, so a caller may return a UI it never obtained.
    if (item != nullptr) sceneItemUIPooler.Return(item);
}
void SceneController::ResetSceneItemUIPooler() {
    sceneItemUIPooler.ResetAll();
}

PooledEffect* SceneController::GetParticleByName(const std::string& name) {
    PooledEffect* particle = particlesPooler.GetComponentOf<PooledEffect>(name);
    // The effect is told which pool it came from each time it is handed out.
    if (particle != nullptr) particle->pool = &particlesPooler;
    return particle;
}
void SceneController::ReturnParticle(GameObject* item) {
    particlesPooler.Return(item);
}
void SceneController::ResetParticlesPooler() {
    particlesPooler.ResetAll();
}

ProjectileCtrl* SceneController::GetProjectileByName(const std::string& name) {
    return projectilesPooler.GetComponentOf<ProjectileCtrl>(name);
}
void SceneController::ReturnProjectile(GameObject* item) {
    projectilesPooler.Return(item);
}
void SceneController::ResetProjectilesPooler() {
    projectilesPooler.ResetAll();
}

// Places a pooled effect, turns it by `angle` and hands `time` to KillAfter. The result is null
// when the pool has nothing under that name, so callers that use it must check.
PooledEffect* SceneController::ShowParticle(const std::string& prefabName, Vector3 position, float angle,
                                            float time) {
    PooledEffect* particle = GetParticleByName(prefabName);
    if (particle == nullptr) return nullptr;
    GameObject* object = particle->GetGameObject();
    object->transform.SetPosition(position);
    object->transform.localRotationZ = angle;
    particle->KillAfter(time);
    return particle;
}

namespace {

// `from` is the shooter or the point the shot leaves.
template <class From>
ProjectileCtrl* Launch(SceneController& scene, int projectileId, From from, Vector3 target) {
    // Both the record and the pooled object can be missing; either way no shot is made and the
    // caller gets null.
    const Data::ProjectileItemData* record = BattleData::GetProjectileItem(projectileId);
    if (record == nullptr) return nullptr;
    ProjectileCtrl* projectile = scene.GetProjectileByName(record->prefabName);
    if (projectile == nullptr) return nullptr;
    // A shot in flight belongs to the battle: ending the battle ends it.
    projectile->GetGameObject()->SetParent(scene.GetBattleWork()->GetGameObject());
    // Overload resolution on `from` picks the SetData for a shooter or for a bare point, which is
    // why one template serves both DropProjectile versions.
    projectile->SetData(record, from, target);
    return projectile;
}

}  // namespace

ProjectileCtrl* SceneController::DropProjectile(int projectileId, SceneItemBaseCtrl* parent, Vector3 target) {
    return Launch(*this, projectileId, parent, target);
}

ProjectileCtrl* SceneController::DropProjectile(int projectileId, Vector3 pos, Vector3 target) {
    return Launch(*this, projectileId, pos, target);
}

// ---- Queries ----

namespace {

int LiveCount(const std::vector<SceneItemBaseCtrl*>& units, int unitId) {
    int count = 0;
    for (const SceneItemBaseCtrl* unit : units)
        if (unit->IsLive() && RecordId(unit) == unitId) ++count;
    return count;
}

// Returns the first live match in pool order, or null. Units that are no longer live are passed
// over even if they still carry the id.
SceneItemBaseCtrl* LiveByInstanceId(const std::vector<SceneItemBaseCtrl*>& units, const std::string& id) {
    for (SceneItemBaseCtrl* unit : units)
        if (unit->IsLive() && unit->instanceId == id) return unit;
    return nullptr;
}

}  // namespace

int SceneController::GetUserUnitCount(int unitId) const {
    return LiveCount(userUnitsPooler.pooledItems, unitId);
}

int SceneController::GetEnemyUnitCount(int unitId) const {
    return LiveCount(enemyUnitsPooler.pooledItems, unitId);
}

// Builds a new list, so the caller may change the pool while walking the result.
std::vector<SceneItemBaseCtrl*> SceneController::GetUserUnits(int unitId) const {
    std::vector<SceneItemBaseCtrl*> out;
    for (SceneItemBaseCtrl* unit : userUnitsPooler.pooledItems)
        if (unit->IsLive() && RecordId(unit) == unitId) out.push_back(unit);
    return out;
}

// Recounts both sides and stores the answers as flags. They are a snapshot: a sniper that appears
// or dies later shows up at the next call.
void SceneController::UpdateSniperPresence() {
    const int sniper = static_cast<int>(Data::SceneItemIDs::SNIPER);
    _drops.userSniperPresence = GetUserUnitCount(sniper) > 0;
    _drops.enemySniperPresence = GetEnemyUnitCount(sniper) > 0;
}

// 999 stands for "no limit" when the item table is not loaded or has no entry for the unit.
int SceneController::GetUnitMaxCount(int unitId) const {
    if (Items::instance == nullptr) return 999;
    auto it = Items::instance->maxCounts.find(unitId);
    return it != Items::instance->maxCounts.end() ? it->second : 999;
}

// Reached means at or above the limit: with a limit of 3, the third live unit already makes this
// true.
bool SceneController::IsMaxCountReachedEnemy(int unitId) const {
    return GetEnemyUnitCount(unitId) >= GetUnitMaxCount(unitId);
}

// The player's side has no limit here, whatever the unit.
bool SceneController::IsMaxCountReached(int /*unitId*/) const {
    return false;
}

namespace {

// The side's unit nearest the other side: the rightmost of the player's, the leftmost of the
// enemy's (the player's money bonus item does not count).
SceneItemBaseCtrl* FrontUnit(const std::vector<SceneItemBaseCtrl*>& units, bool isEnemy) {
    SceneItemBaseCtrl* front = nullptr;
    // The start value lies beyond the field on the far side, so the first counted unit replaces
    // it. A unit at or past 999 in that direction would not be found.
    float x = isEnemy ? 999.0f : -999.0f;
    for (SceneItemBaseCtrl* unit : units) {
        if (!CountsAsFrontUnit(unit, !isEnemy)) continue;
        const float unitX = unit->GetPositionX();
        // Enemies at 12 and 7 give the one at 7; the player's units at 12 and 7 give the one at
        // 12. The strict comparison leaves a tie with the earlier slot, and null comes back when
        // no unit counts.
        if (isEnemy ? unitX < x : unitX > x) {
            x = unitX;
            front = unit;
        }
    }
    return front;
}

}  // namespace

SceneItemBaseCtrl* SceneController::GetFrontUnitUser() const {
    return FrontUnit(userUnitsPooler.pooledItems, false);
}

SceneItemBaseCtrl* SceneController::GetFrontUnitEnemy() const {
    return FrontUnit(enemyUnitsPooler.pooledItems, true);
}

// Gives a position rather than a unit and counts more strictly than FrontUnit: the unit must be
// live with health left, and vehicles are left out. The two can therefore name different places
// for the same side.
float SceneController::GetFrontUnitPosition(bool forEnemy) const {
    auto counts = [](const SceneItemBaseCtrl* unit) {
        return unit->IsLive() && unit->itemData != nullptr && !unit->itemData->dragAndDrop &&
               !unit->itemData->isVehicle && unit->healthPoints > 0;
    };
    if (!forEnemy) {
        // The player's front starts at 0, so it never falls below that, even with every unit
        // further left or none at all.
        float x = 0.0f;
        for (const SceneItemBaseCtrl* unit : userUnitsPooler.pooledItems)
            if (counts(unit) && unit->GetPositionX() > x) x = unit->GetPositionX();
        return x;
    }
    // The enemy's front starts at the stage's end point. With the end at 40 and units at 33 and 45
    // the answer is 33; with no units it is 40. Without an end point the start is 0, and only
    // units left of 0 move it.
    float x = 0.0f;
    if (stage != nullptr && stage->WaypointsHelper != nullptr && stage->WaypointsHelper->EndPoint != nullptr)
        x = stage->WaypointsHelper->EndPoint->transform.Position().x;
    for (const SceneItemBaseCtrl* unit : enemyUnitsPooler.pooledItems)
        if (counts(unit) && unit->GetPositionX() < x) x = unit->GetPositionX();
    return x;
}

int SceneController::GetItemIdFromBunchId(int bunchId) const {
    // The player's units are searched first, so they win if both sides hold the same bunch id. The
    // answer is -1 when no live unit has the id, and also when the first one found has no record.
    for (bool enemy : {false, true})
        for (const SceneItemBaseCtrl* unit : _Units(enemy))
            if (unit->IsLive() && unit->bunchId == bunchId) return RecordId(unit);
    return -1;
}

SceneItemBaseCtrl* SceneController::GetSceneItemEnemyByInstanceId(const std::string& id) const {
    return LiveByInstanceId(enemyUnitsPooler.pooledItems, id);
}

SceneItemBaseCtrl* SceneController::GetSceneItemUserByInstanceId(const std::string& id) const {
    return LiveByInstanceId(userUnitsPooler.pooledItems, id);
}

namespace {

// Applies the same tests as CountsAsFrontUnit with the money bonus left out, plus the bunch id. A
// destroyed vehicle waiting to be unloaded is thus still part of its bunch's count.
int BunchCount(const std::vector<SceneItemBaseCtrl*>& units, int bunchId) {
    int count = 0;
    for (const SceneItemBaseCtrl* unit : units) {
        if (!unit->GetGameObject()->ActiveSelf() || unit->itemData == nullptr || unit->bunchId != bunchId)
            continue;
        if (unit->waitingToUnload && !unit->itemData->isVehicle) continue;
        if (unit->itemData->dragAndDrop || unit->itemData->itemId == kMoneyBonusItem) continue;
        ++count;
    }
    return count;
}

}  // namespace

int SceneController::GetBunchUnitsCountUser(int bunchId) const {
    return BunchCount(userUnitsPooler.pooledItems, bunchId);
}
int SceneController::GetBunchUnitsCountEnemy(int bunchId) const {
    return BunchCount(enemyUnitsPooler.pooledItems, bunchId);
}

// ---- Trench orders ----

void SceneController::OpenTrench(int trenchIndex) {
    if (!warStarted) return;
    // The loop runs over a copy because a unit sent on may change the pool. Unlike the order for a
    // single bunch, this one also sends units that fight from the trench.
    const std::vector<SceneItemBaseCtrl*> units = userUnitsPooler.pooledItems;
    for (SceneItemBaseCtrl* unit : units)
        if (unit->IsLive() && unit->isInTrench && unit->currentTrenchIndex == trenchIndex) unit->OpenTrench();
    // The whistle sounds even if no unit was waiting in the trench.
    Whistle();
    if (stage != nullptr) stage->OpenTrench(trenchIndex);
}

namespace {

// Sends on the bunch's walkers that wait in the trench; the units that fight from it stay. `units`
// is a copy: a unit sent on may change its pool.
void OpenTrenchForBunch(std::vector<SceneItemBaseCtrl*> units, int trenchIndex, int bunchId) {
    for (SceneItemBaseCtrl* unit : units) {
        // A bunch can be spread out, so each unit must itself stand in this trench; members still
        // on the way or already past it are left alone.
        if (!unit->IsLive() || unit->bunchId != bunchId || !unit->isInTrench ||
            unit->currentTrenchIndex != trenchIndex || unit->itemData == nullptr)
            continue;
        if (unit->itemData->isWalkable && !unit->itemData->inTrenchAttack) unit->OpenTrench();
    }
    Whistle();
}

}  // namespace

void SceneController::OpenTrenchUserForBunch(int trenchIndex, int bunchId) {
    if (!warStarted) return;
    // The stage records the release first, so units sent on pass the trench they stand in.
    if (stage != nullptr) stage->OpenTrenchForBunchUser(trenchIndex, bunchId);
    // Passing the pool by value makes the copy that the helper's loop relies on.
    OpenTrenchForBunch(userUnitsPooler.pooledItems, trenchIndex, bunchId);
}

// Called once per bunch by the delayed enemy decision, so a group of three leaving together
// whistles three times. The war and unit tests run now, after the delay, so units lost during the
// wait are skipped.
void SceneController::OpenTrenchEnemyForBunch(int trenchIndex, int bunchId) {
    if (!warStarted) return;
    if (stage != nullptr) stage->OpenTrenchForBunchEnemy(trenchIndex, bunchId);
    OpenTrenchForBunch(enemyUnitsPooler.pooledItems, trenchIndex, bunchId);
}
