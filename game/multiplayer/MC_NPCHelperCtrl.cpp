/*
 * Plays the opponent of a quick game with timers. CreateQuickGame picks a name and schedules the
 * join; StartGame resets the run's state and, after two seconds, starts a half-second routine in
 * which _Tick first earns money and then makes one decision. _Decide draws an item, applies the
 * limits for its kind and drops it at the place _DropPosition gives. A mask runs on its own timer
 * and is applied both to units already on the field and to later drops.
 */
#include "multiplayer/MC_NPCHelperCtrl.h"

#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/SceneItemWalkHelperCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/WaypointsHelperCtrl.h"
#include "data/Items.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "multiplayer/MultiplayerController.h"

namespace {

float Now() {
    return static_cast<float>(engine::Time::time);
}

}  // namespace

// The timer callbacks capture this, so all four must be cancelled before the object goes.
MC_NPCHelperCtrl::~MC_NPCHelperCtrl() {
    _joinRoutine.Cancel();
    _StopDecisions();
    _maskRoutine.Cancel();
}

void MC_NPCHelperCtrl::CreateQuickGame() {
    opponent = Data::UserData();
    opponent.id = "2";
    opponent.nickname =
        randomNames[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(randomNames.size())))];
    _joinRoutine.Cancel();
    // The upper bound of the integer draw is exclusive, as the name lookup above relies on, so the
    // wait is 3 or 4 seconds.
    const float wait = static_cast<float>(engine::Random::Range(3, 5));
    _joinRoutine = engine::Timers::Register(
        wait,
        [this] {
            _joinRoutine = {};
            StartGame();
        },
        false, false, &_controller);
}

void MC_NPCHelperCtrl::DestroyQuickGame() {
    _joinRoutine.Cancel();
    _joinRoutine = {};
    _StopDecisions();
}

// Covers both stages, the two-second delay and the repeating routine, since either may be pending
// when the game ends. _Tick may call this from inside the routine itself.
void MC_NPCHelperCtrl::_StopDecisions() {
    _decisionStart.Cancel();
    _decisionRoutine.Cancel();
    _decisionStart = {};
    _decisionRoutine = {};
}

void MC_NPCHelperCtrl::StartGame() {
    SceneController* battle = SceneController::instance;
    // A war already under way is left alone, so a late join timer cannot reset its state.
    if (battle == nullptr || battle->warStarted) return;
    _controller.StartGame();
    _difficultyLevel = engine::Random::Range(0, 10);
    _isMaskActivated = false;
    _isAircraftUsed = false;
    _isGasUsed = false;
    _moneyResource = 125;
    _startTime = Now();
    _lastMoneyResourceUpdateTime = _startTime;
    // Remembered so that _Tick can tell when another stage has replaced this one; it is compared
    // there, not dereferenced.
    _stage = battle->stage;
    _lastOpenedTrenchIndex = _stage != nullptr ? _stage->TrenchCount() : 0;
    _StopDecisions();
    _decisionStart = engine::Timers::Register(
        2.0f,
        [this] {
            _decisionStart = {};
            _decisionRoutine = engine::Timers::Register(
                0.5f, [this] { _Tick(); }, true, false, &_controller);
            // The first decision comes at once, not half a second after the routine starts.
            _Tick();
        },
        false, false, &_controller);
    engine::Log::Info("NPC difficulty level: " + std::to_string(_difficultyLevel));
}

void MC_NPCHelperCtrl::_Earn(float now) {
    // A higher level earns more and sooner: level 0 gets 25 every 3.2 seconds, level 9 gets 43
    // every 2.3. The check runs once per tick, so a payment waits for the next tick after its
    // interval has passed.
    if (now - _lastMoneyResourceUpdateTime >= 3.2f - 0.1f * static_cast<float>(_difficultyLevel)) {
        _moneyResource += 25 + 2 * _difficultyLevel;
        _lastMoneyResourceUpdateTime = now;
    }
}

void MC_NPCHelperCtrl::_Tick() {
    SceneController* battle = SceneController::instance;
    // The routine ends with the war, and with the battle it was started for.
    if (battle == nullptr || battle->War().warEnded || battle->stage == nullptr || battle->stage != _stage) {
        _StopDecisions();
        return;
    }
    _Earn(Now());
    _Decide();
}

void MC_NPCHelperCtrl::_Decide() {
    SceneController* battle = SceneController::instance;
    if (battle == nullptr || battle->War().warEnded || battle->stage == nullptr) return;
    int itemId =
        _itemIDs[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_itemIDs.size())))];
    // The mask is not among the drawn ids, so this override is the one way _Decide reaches it.
    if (isMaskNeeded && !_isMaskActivated) itemId = kMask;

    if (itemId == kTrenchOpening) {
        --_lastOpenedTrenchIndex;
        if (_lastOpenedTrenchIndex < 0) _lastOpenedTrenchIndex = battle->stage->TrenchCount();
        battle->OpenTrenchEnemy(_lastOpenedTrenchIndex);
        return;
    }
    const float sinceStart = Now() - _startTime;
    if (itemId == kAircraft) {
        if (_isAircraftUsed || _difficultyLevel < 4) return;
        // The threshold is drawn anew on each attempt, so the attack grows likelier with time: it
        // cannot pass in the first 20 seconds, at 50 seconds 30 of the 80 values let it through,
        // and from 100 on all do.
        if (!(sinceStart > static_cast<float>(engine::Random::Range(20, 100)))) return;
        _isAircraftUsed = true;
    } else if (itemId == kMask) {
        if (_isMaskActivated || _difficultyLevel <= 2) return;
    } else if (itemId == kGas) {
        if (_isGasUsed || _difficultyLevel < 6) return;
        if (!(sinceStart > static_cast<float>(engine::Random::Range(35, 125)))) return;
        _isGasUsed = true;
    } else if (battle->IsMaxCountReachedEnemy(itemId)) {
        return;
    }
    const Data::SceneItemData* record =
        Items::instance != nullptr ? Items::instance->GetSceneItemById(itemId) : nullptr;
    if (record == nullptr || _moneyResource < record->cost.cost) return;
    if (itemId == kMask) {
        UseMask();
        return;
    }
    SceneItemBaseCtrl* unit = battle->AddSceneItem(itemId, "", true, _DropPosition(itemId));
    if (unit == nullptr) return;
    // A unit dropped while a mask is running gets it too, as _SetEnemyMasks reached only the units
    // present at that time.
    unit->ActivateMask(_isMaskActivated);
    if (unit->WalkHelper != nullptr) unit->WalkHelper->StartWalk();
    // Paid only once the unit exists, so a failed drop costs nothing.
    _moneyResource -= record->cost.cost;
}

// Needs a live battle and stage, which _Decide has checked before calling.
engine::Vector3 MC_NPCHelperCtrl::_DropPosition(int itemId) const {
    const SceneController& battle = *SceneController::instance;
    const WaypointsHelperCtrl* path = battle.stage->WaypointsHelper;
    if (itemId == kAircraft) {
        std::vector<SceneItemBaseCtrl*> soldiers = battle.GetUserUnits(kSoldier);
        const int n = static_cast<int>(soldiers.size());
        if (n == 0) return {999.0f, 999.0f, 999.0f};
        // The draw leaves out the last soldier, except when he is the only one.
        const int index = n == 1 ? 0 : engine::Random::Range(0, n - 1);
        return soldiers[static_cast<std::size_t>(index)]->GetPosition();
    }
    if (itemId == kGas && path != nullptr && !path->Trenches.empty()) {
        // The occupied-trench index is 999 until the enemy holds one: keep it on the field.
        const int count = static_cast<int>(path->Trenches.size());
        int index = battle.stage->occuppiedTrenchEnemy;
        if (index < 0) index = 0;
        // With four trenches, the marker 999 becomes 3, the last one.
        if (index >= count) index = count - 1;
        return path->Trenches[static_cast<std::size_t>(index)]->transform.Position();
    }
    if (path != nullptr && path->EndPoint != nullptr) return path->EndPoint->transform.Position();
    return {};
}

void MC_NPCHelperCtrl::_SetEnemyMasks(bool on) const {
    SceneController* battle = SceneController::instance;
    if (battle == nullptr) return;
    const SceneItemPooler& pool = battle->enemyUnitsPooler;
    // Looks at no more entries than the pool holds or is set to, and a negative amountToPool
    // counts as 0.
    std::size_t count = std::min<std::size_t>(pool.pooledItems.size(), std::max(pool.amountToPool, 0));
    for (std::size_t i = 0; i < count; ++i) {
        SceneItemBaseCtrl* unit = pool.pooledItems[i];
        if (unit != nullptr && unit->GetGameObject()->ActiveSelf() && !unit->waitingToUnload)
            unit->ActivateMask(on);
    }
}

void MC_NPCHelperCtrl::UseMask() {
    _isMaskActivated = true;
    _SetEnemyMasks(true);
    // A second use restarts the full duration; the earlier timer would otherwise switch the new
    // mask off too soon.
    _maskRoutine.Cancel();
    const Data::SceneItemData* mask =
        Items::instance != nullptr ? Items::instance->GetSceneItemById(kMask) : nullptr;
    const float duration = mask != nullptr ? mask->specialItemDuration : 0.0f;
    _maskRoutine = engine::Timers::Register(
        duration,
        [this] {
            _maskRoutine = {};
            _isMaskActivated = false;
            _SetEnemyMasks(false);
        },
        false, false, SceneController::instance);
}
