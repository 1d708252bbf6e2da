/*
 * Moves a unit along the stage's waypoints, user units towards higher indices and enemy units
 * towards lower ones. StartWalk picks the next waypoint, Update steps towards it, and _OnArrived
 * asks _PassesTrench whether the unit walks on or holds. The walk is thus a chain of single legs,
 * with walkStarted telling whether one is under way. When no waypoint is left, StartWalk may end
 * the war. A spy girl is also tested on each step for having reached the spot where she is swapped
 * for a time bomb.
 */
#include "battle/SceneItemWalkHelperCtrl.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleEvents.h"
#include "battle/BattleVisuals.h"
#include "battle/SceneController.h"
#include "battle/SceneItemAttackHelperCtrl.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/WaypointsHelperCtrl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using engine::Vector3;

namespace {

WaypointsHelperCtrl* CurrentPath() {
    SceneController* manager = SceneController::instance;
    if (manager == nullptr || manager->stage == nullptr) return nullptr;
    return manager->stage->WaypointsHelper;
}

}  // namespace

void SceneItemWalkHelperCtrl::SetParent(SceneItemBaseCtrl* parent) {
    _parent = parent;
    Init();
    const float recordSpeed =
        parent != nullptr && parent->itemData != nullptr ? parent->itemData->speed : 1.0f;
    // Nine tenths of the speed come from the record and one tenth from the unit's random
    // parameter, so equal units spread out a little: speed 2 with parameter 1 gives 1.9.
    _speed = recordSpeed * 0.9f + (parent != nullptr ? parent->randomParameter : 0.0f) * 0.1f;
}

void SceneItemWalkHelperCtrl::Init() {
    StopWalkSound();
    walkStarted = false;
    // Both defaults already satisfy the guard test in Update, since an enemy's x is below 999999
    // and a user's above -999999. Until another value is set, a guard therefore counts as having
    // reached its position.
    guardPositionX = _parent != nullptr && _parent->isEnemy ? 999999.0f : -999999.0f;
}

void SceneItemWalkHelperCtrl::StopWalk() {
    walkStarted = false;
    if (_parent != nullptr && _parent->RenderHelper != nullptr)
        _parent->RenderHelper->SetState(Data::State::IDLE);
    StopWalkSound();
}

void SceneItemWalkHelperCtrl::Unload() {
    walkStarted = false;
    StopWalkSound();
}

void SceneItemWalkHelperCtrl::StartWalkSound() {
    // A nonzero walkSound means a loop is already playing, so repeated starts do not stack sounds.
    if (walkSound != 0 || _parent == nullptr || _parent->itemData == nullptr) return;
    if (_parent->itemData->walkSound.empty()) return;
    BattleEvents::OnLoopingSound.Raise(_parent->itemData->walkSound, 1.0f, walkSound);
}

void SceneItemWalkHelperCtrl::StopWalkSound() {
    if (walkSound == 0) return;
    BattleEvents::OnStopSound.Raise(walkSound);
    walkSound = 0;
}

// Begins one leg of the walk. It does nothing while a leg is under way, before the unit has
// finished its entry or while its attack helper reloads, so it has to be called again once those
// conditions pass.
void SceneItemWalkHelperCtrl::StartWalk() {
    if (_parent == nullptr || _parent->itemData == nullptr) return;
    const Data::SceneItemData& record = *_parent->itemData;
    if (walkStarted || !_parent->finishedEntry) return;
    if (_parent->AttackHelper != nullptr && _parent->AttackHelper->onReload) return;
    if (record.itemId == static_cast<int>(Data::SceneItemIDs::FIGHTER_JET)) return;
    WaypointsHelperCtrl* path = CurrentPath();
    if (path == nullptr || path->Points.empty()) return;
    const bool enemy = _parent->isEnemy;
    const int count = static_cast<int>(path->Points.size());
    const Vector3 position = _parent->GetPosition();
    int index = path->PositionToPointIndex(position, enemy);
    int next;
    if (index == -1) {
        // Off the path on the unit's own side (left of the start, right of the end): the first
        // waypoint of its own end comes next.
        next = enemy ? count - 1 : 0;
    } else {
        // On a path of five points a user unit at index 2 heads for 3 and an enemy for 1. A user
        // at index 4 gets 5, which is out of range and means the path is finished.
        next = enemy ? index - 1 : index + 1;
    }
    if (next >= 0 && next < count) {
        _targetPosition = path->Points[next]->transform.Position();
        // Drag-and-drop units aim half a unit short of the end point.
        if (record.dragAndDrop && path->Points[next] == path->EndPoint) _targetPosition.x -= 0.5f;
        // Units that walk above trenches keep the height of the waypoint before the trench,
        // lowered by 0.05, and so do not step down into it.
        if (record.walkAboveTrench && path->IsPointIsTrench(next) && next - 1 >= 0)
            _targetPosition.y = path->Points[next - 1]->transform.Position().y - 0.05f;
        // Set even for a record that is not walkable; Update moves only walkable ones, so the
        // others stay put without sound or walk animation.
        walkStarted = true;
        if (record.isWalkable) {
            StartWalkSound();
            if (_parent->RenderHelper != nullptr) _parent->RenderHelper->SetState(Data::State::WALK);
        }
        return;
    }
    // The path is used up. A spy girl is simply unloaded and does not decide the war.
    if (record.itemId == static_cast<int>(Data::SceneItemIDs::SPY_GIRL)) {
        _parent->Unload();
        return;
    }
    SceneController* manager = SceneController::instance;
    // Once the war has ended, further units reaching an end report nothing.
    if (manager == nullptr || !manager->warStarted || manager->War().warEnded) return;
    if (enemy) {
        manager->Defeated();
    } else if (record.crossBorder) {
        // A user unit wins only if its record may cross the border; others stay at the end of the
        // path.
        manager->Victory();
    }
}

// Tries the reasons to walk on one after another; a unit that meets none of them holds the trench.
// An explicit opening for its bunch comes first and so overrides the rules of the mission type.
bool SceneItemWalkHelperCtrl::_PassesTrench(int t) const {
    SceneController* manager = SceneController::instance;
    StageItemBaseCtrl* stage = manager != nullptr ? manager->stage : nullptr;
    if (stage == nullptr || _parent == nullptr || _parent->itemData == nullptr) return true;
    const Data::SceneItemData& record = *_parent->itemData;
    const bool enemy = _parent->isEnemy;
    if (enemy ? stage->IsTrenchOpenForBunchEnemy(t, _parent->bunchId)
              : stage->IsTrenchOpenForBunchUser(t, _parent->bunchId))
        return true;
    // User guards do not stop at trenches behind their own front: with the front at 3 they pass 0
    // to 2 and go on to the tests below at 3.
    if (!record.runAndHit && !enemy && t < stage->occuppiedTrench) return true;
    // Enemy guards pass the trenches behind their front only against the simulated opponent.
    if (!record.runAndHit && enemy && manager->IsAgainstSimulatedOpponent() &&
        t > stage->occuppiedTrenchEnemy)
        return true;
    if (manager->Mission().currentMissionType == Data::MissionType::BOSSES && t >= 0) {
        // Boss trenches come in threes. User units may stop at 0, 3, 6 and enemies at 2, 5, 8,
        // while the middle ones, 1, 4, 7, hold nobody. StageItemBaseCtrl puts its roadblocks at
        // those middle points.
        const bool stopsHere = enemy ? t % 3 == 2 : t % 3 == 0;
        if (!stopsHere) return true;
    }
    if (t == -1 || record.avoidTrench) return true;
    return false;
}

void SceneItemWalkHelperCtrl::_OnArrived() {
    WaypointsHelperCtrl* path = CurrentPath();
    const int t = path != nullptr ? path->PositionToTrenchIndex(_parent->GetPosition()) : -1;
    if (_PassesTrench(t)) {
        // A trench that is merely passed is recorded too, because the stage works out each side's
        // front from currentTrenchIndex.
        if (t >= 0 && _parent->currentTrenchIndex != t) {
            _parent->currentTrenchIndex = t;
            SceneController* manager = SceneController::instance;
            if (!_parent->isEnemy && manager != nullptr && manager->isOnMultiplayerMode)
                BattleEvents::OnMultiplayerOpenTrenchUnit.Raise(_parent->instanceId, t);
        }
        // StartWalk refuses to run while walkStarted is set, so the finished leg has to be closed
        // first.
        StopWalk();
        StartWalk();
        return;
    }
    // Stopped before the callback, so a walk that the callback starts is not cancelled here.
    StopWalk();
    if (OnReachedTrench) OnReachedTrench(t);
}

void SceneItemWalkHelperCtrl::Update() {
    if (_parent == nullptr || _parent->itemData == nullptr || !_parent->IsLive()) return;
    const Data::SceneItemData& record = *_parent->itemData;
    if (walkStarted && record.isWalkable) {
        const Vector3 position = _parent->GetPosition();
        const Vector3 delta = _targetPosition - position;
        const float distance = delta.Magnitude();
        float s = 1.0f;
        if (distance > 0.0f) {
            // The share of the remaining way covered in this frame, with wire slowing the unit to
            // 70 percent. At speed 1, a frame of 0.02 s and a distance of 0.1 it is 0.2, or 0.14
            // on wire. The clamp prevents overshooting, and a distance of zero skips the division
            // and counts as arrival.
            s = engine::Time::deltaTime * _speed * (_parent->isOnWire ? 0.7f : 1.0f) / distance;
            s = std::clamp(s, 0.0f, 1.0f);
        }
        Vector3 moved = s >= 1.0f ? _targetPosition : position + delta * s;
        // Arrival lands on the waypoint itself, so the exact-x trench test cannot miss.
        if ((moved - _targetPosition).SqrMagnitude() < 1e-10f) moved = _targetPosition;
        // Walking away from where it held leaves the trench, whoever sent it on.
        if (_parent->isInTrench && !(moved == position)) _parent->isInTrench = false;
        _parent->SetPosition(moved);
        // The walking unit has just been unloaded and replaced, so the rest of the frame must not
        // use it.
        if (_PlantTimeBomb()) return;
        if (moved == _targetPosition) _OnArrived();
    }
    if (record.isWalkable && !record.runAndHit && OnReachedGuardPosition) {
        const float x = _parent->GetPositionX();
        // The callback repeats on every frame in which the unit is at or past its guard position,
        // so its handler has to cope with repeated calls.
        if (_parent->isEnemy ? x <= guardPositionX : x >= guardPositionX) OnReachedGuardPosition();
    }
}

// Once a spy girl reaches the target x, drops the bomb there and puts an enemy spy girl in her
// place. Returns true only if the swap was made, which tells Update to stop.
bool SceneItemWalkHelperCtrl::_PlantTimeBomb() {
    SceneController* manager = SceneController::instance;
    if (manager == nullptr || _parent->itemData->itemId != static_cast<int>(Data::SceneItemIDs::SPY_GIRL))
        return false;
    const float targetX = manager->Drops().spygirlTargetPosition.x;
    const float x = _parent->GetPositionX();
    if (x < targetX) return false;
    // The enemy spy girl that takes her place stands at the target already: one planting per drop.
    if (_plantedInLife == _parent->lifeCounter) return false;
    _plantedInLife = _parent->lifeCounter;
    // Read now because the planter is unloaded before her replacement is dropped at this position.
    const Vector3 position = _parent->GetPosition();
    const int level = _parent->itemLevel;
    SceneItemBaseCtrl* planter = _parent;
    if (SceneItemBaseCtrl* bomb = manager->DropTimeBomb(manager->Drops().spygirlTargetPosition))
        bomb->itemLevel = level;
    const int spyGirl = planter->itemData->itemId;
    planter->Unload();
    // Storing the replacement's own life number makes the check above reject her, so she does not
    // plant a second bomb during that life.
    if (SceneItemBaseCtrl* replacement = manager->DropEnemy(spyGirl, position))
        if (replacement->WalkHelper != nullptr)
            replacement->WalkHelper->_plantedInLife = replacement->lifeCounter;
    return true;
}

void SceneItemWalkHelperCtrl::SetWalkPosition(Vector3 position) {
    WaypointsHelperCtrl* path = CurrentPath();
    if (path == nullptr || path->Points.empty()) return;
    const float first = path->Points.front()->transform.Position().x;
    const float last = path->Points.back()->transform.Position().x;
    const float span = std::fabs(first - last);
    SetInterpolationPosition(span > 0.0f ? std::fabs(position.x - last) / span : 0.0f);
}

void SceneItemWalkHelperCtrl::SetInterpolationPosition(float interpolationValue) {
    WaypointsHelperCtrl* path = CurrentPath();
    if (path == nullptr || path->Points.empty() || _parent == nullptr) return;
    const Vector3 first = path->Points.front()->transform.Position();
    const Vector3 last = path->Points.back()->transform.Position();
    // The fraction runs from the unit's own end along a straight line between the two end
    // waypoints, ignoring those between. With ends at 0 and 20, a value of 0.25 puts a user unit
    // at 5 and an enemy at 15.
    const Vector3 a = _parent->isEnemy ? last : first;
    const Vector3 b = _parent->isEnemy ? first : last;
    const float v = std::clamp(interpolationValue, 0.0f, 1.0f);
    _parent->SetPosition(a + (b - a) * v);
    // Drops the old target, so the next StartWalk chooses a waypoint from the new position.
    StopWalk();
}
