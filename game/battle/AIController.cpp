/*
 * Plays the computer opponent: two repeating calls pick units and have the SceneController drop
 * them into the battle. OnMissionLoaded resets the pacing and schedules both calls on the battle's
 * BattleWork; UnloadMission cancels them. The ground call refreshes the state, draws from a
 * weighted bag and drops the pick once the progress time covers its prepare time, which restarts
 * that time. The air call is paced by its timer alone and drops at a front unit's position.
 * Separately, OnUnitKilled credits courage and rage for the player's losses.
 */
#include "battle/AIController.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "battle/BattleData.h"
#include "battle/BattleWork.h"
#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/TutorialController.h"
#include "battle/WaypointsHelperCtrl.h"
#include "data/Config.h"
#include "data/ItemIds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"

using engine::Vector3;

namespace {

// The older decision system's calls: nothing schedules them, but an unload still cancels them.
constexpr const char* kOlderCalls[] = {"MakeDecisionForCourage", "MakeDecisionForRage",
                                       "MakeDecisionForTrenches"};

constexpr int kGroundRoster = 159;
constexpr int kAirRoster = 645;

// Game time, which the pacing between drops is measured in; the special case below reads real time
// instead.
float GameNow() {
    return static_cast<float>(engine::Time::time);
}

// Divides the two kinds of decision: such units go to the air candidates and are kept out of the
// ground bag. An id without a record counts as false.
bool IsDragAndDrop(int unitId) {
    const Data::SceneItemData* record = BattleData::GetSceneItem(unitId);
    return record != nullptr && record->dragAndDrop;
}

// The locks are read at the moment of the call, so a unit unlocked later appears only when the
// list is built again.
std::vector<int> UnlockedOf(int rosterId) {
    std::vector<int> out;
    for (int id : BattleData::GetMarketItems(rosterId))
        if (!BattleData::IsItemLocked(id)) out.push_back(id);
    return out;
}

}  // namespace

// Clears the shared pointer only while it still points here, so destroying an old controller
// doesn't unhook one that has taken its place.
void AIController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Scales elapsed time in GetProgressTime, so a lower factor means a slower opponent: at 0.2,
// mission 5 needs 50 game seconds to reach a progress of 10.
float AIController::GetMissionDifficulty(int mission) {
    switch (mission) {
        case 4:
            return 0.5f;
        case 5:
        case 6:
        case 8:
            return 0.2f;
        case 9:
            return 0.7f;
        default:
            return 1.0f;
    }
}

// Stretches both the first delay and the interval of the air decisions; smaller means more
// frequent drops.
float AIController::GetAirTimeFactor(Data::Difficulty difficulty) {
    if (difficulty == Data::Difficulty::MEDIUM) return 0.75f;
    if (difficulty == Data::Difficulty::HARD) return 0.5f;
    return 1.0f;
}

// The weight is the number of copies of a unit in the bag, so quickly prepared units are drawn
// more often. A prepare time of 8 gives 12.5, rounded up to 13 if kMaxWeight allows; 200 gives
// 0.5, rounded up to 1.
int AIController::GetUnitWeight(const Data::SceneItemData& record) {
    // A zero or negative prepare time would give an infinite or negative weight: such a record
    // stands once, and no record floods the bag.
    if (!(record.prepareTimeNew > 0.0f)) return 1;
    // Clamped while still a float: a tiny prepare time can give a value too large for an int, and
    // converting that would be undefined.
    const float weight = std::ceil(100.0f * (1.0f / record.prepareTimeNew));
    return static_cast<int>(std::clamp(weight, 1.0f, static_cast<float>(kMaxWeight)));
}

// Runs before each new schedule and on unload. The names must match those registered in
// OnMissionLoaded, or an old call would keep running beside the new one.
void AIController::_CancelDecisions() {
    SceneController* manager = SceneController::instance;
    if (manager != nullptr) {
        if (BattleWork* work = manager->GetBattleWork()) {
            work->CancelInvoke(kGroundDecision);
            work->CancelInvoke(kAirDecision);
            for (const char* name : kOlderCalls)
                work->CancelInvoke(name);
        }
    }
    // The older system's own courage income would run here, never on the battle's host, whose
    // "_RefillMoney" is the player's.
    CancelInvoke("_RefillMoney");
}

void AIController::OnMissionLoaded(bool includesInTutorial) {
    // Set before the early returns, so it is true even when no decisions get scheduled.
    warStarted = true;
    if (!__Config::newAISystem || __Config::noEnemyMode) return;
    // While a tutorial plays, only a caller that passes true gets an active opponent.
    if (TutorialController::instance != nullptr && TutorialController::instance->isTutorialPlaying &&
        !includesInTutorial)
        return;
    SceneController* manager = SceneController::instance;
    if (manager == nullptr) return;
    remoteConfigDifficultyFactor = GetMissionDifficulty(manager->currentMission);
    remoteConfigDifficultyMult = 1.0f;
    // Zero marks the special-case drop as unused, which allows it once more in this battle.
    _lastTimeDroppedSpecialCase = 0.0f;
    selectedUnits = UnlockedOf(kGroundRoster);
    selectedAirUnits = UnlockedOf(kAirRoster);

    // One set of decisions per battle: a second start (the custom battle's Play) replaces the first.
    _CancelDecisions();
    BattleWork* work = manager->GetBattleWork();
    // The callbacks hold a plain `this`, so the calls must be cancelled before this controller
    // goes away.
    work->RegisterInvokable(kGroundDecision, [this] { MakeDecisionForEnemies(); });
    work->RegisterInvokable(kAirDecision, [this] { MakeDecisionForAirEnemies(); });
    work->InvokeRepeating(kGroundDecision, 2.0f, 2.0f);
    const float b = GetAirTimeFactor(manager->Mission().difficulty);
    // On MEDIUM the first air decision comes after 30 seconds and the next ones every 60 at a
    // speed multiplier of 1. The multiplier shortens only the interval, not the first delay.
    work->InvokeRepeating(kAirDecision, 40.0f * b, 80.0f * b / __Config::speedMultiplier);
    _progressStartTime = GameNow();
}

void AIController::OnStartPlayCustomBattle() {
    warStarted = true;
    OnMissionLoaded(false);
}

void AIController::UnloadMission() {
    if (!__Config::newAISystem) return;
    _CancelDecisions();
}

// Game seconds since the last restart, scaled by the mission's factor: 30 seconds in mission 4
// count as 15. The ground decisions compare this value with prepare times.
float AIController::GetProgressTime() const {
    return (GameNow() - _progressStartTime) * remoteConfigDifficultyFactor * remoteConfigDifficultyMult;
}

void AIController::StartProgressForPrepare() {
    _progressStartTime = GameNow();
}

// Sorts the battle by how far `opponentFrontUnitPosition` has come from start to end. With a start
// of 0, an end of 100 and a decision distance of 10, up to 50 is ATTACK, above 80 is DANGER and
// the rest is DEFENCE.
void AIController::UpdateDecisionState() {
    SceneController* manager = SceneController::instance;
    if (manager == nullptr) return;
    ourFrontUnitPosition = manager->GetFrontUnitPosition(true);
    opponentFrontUnitPosition = manager->GetFrontUnitPosition(false);
    // Boss battles stay on ATTACK, so the DANGER exception to waiting doesn't apply in them.
    if (manager->Mission().currentMissionType == Data::MissionType::BOSSES) {
        currentState = State::ATTACK;
        return;
    }
    float start = 0.0f;
    float end = 0.0f;
    if (StageItemBaseCtrl* stage = manager->stage; stage != nullptr && stage->WaypointsHelper != nullptr) {
        if (stage->WaypointsHelper->StartPoint != nullptr)
            start = stage->WaypointsHelper->StartPoint->transform.Position().x;
        if (stage->WaypointsHelper->EndPoint != nullptr)
            end = stage->WaypointsHelper->EndPoint->transform.Position().x;
    }
    // Tested first, so on a map so short that the two ranges overlap, ATTACK wins over DANGER.
    if (opponentFrontUnitPosition <= start + (end - start) * 0.5f) {
        currentState = State::ATTACK;
    } else if (opponentFrontUnitPosition > end - 2.0f * optimalDecisionDistance) {
        currentState = State::DANGER;
    } else {
        currentState = State::DEFENCE;
    }
}

// Builds the draw for one ground decision; a unit's chance is its share of the entries. The
// sources add up: a deck unit of weight 13 that the player also has on the field is in the bag at
// least 26 times.
std::vector<int> AIController::GetCandidateBag() const {
    std::vector<int> bag;
    SceneController* manager = SceneController::instance;
    if (manager == nullptr) return bag;
    auto add = [&bag](int id, const Data::SceneItemData& record) {
        bag.insert(bag.end(), GetUnitWeight(record), id);
    };
    const std::vector<int>& deck = manager->selectedTroops;
    for (int id : deck)
        if (const Data::SceneItemData* record = BattleData::GetSceneItem(id);
            record != nullptr && !record->dragAndDrop)
            add(id, *record);
    for (int id : BattleData::GetUnlockedNPCUnits())
        if (const Data::SceneItemData* record = BattleData::GetSceneItem(id);
            record != nullptr && !record->dragAndDrop)
            add(id, *record);
    // Favour what the player has on the field, once per unit kind.
    std::set<int> seen;
    const std::vector<SceneItemBaseCtrl*>& units = manager->userUnitsPooler.pooledItems;
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        const SceneItemBaseCtrl* unit = *it;
        if (!unit->IsLive() || unit->itemData == nullptr || unit->itemData->dragAndDrop) continue;
        const int id = unit->itemData->itemId;
        // The deck test comes first, so only deck units enter `seen`. A failed insert means the
        // kind has had its bonus, and ten soldiers count no more than one.
        if (std::find(deck.begin(), deck.end(), id) == deck.end() || !seen.insert(id).second) continue;
        add(id, *unit->itemData);
    }
    return bag;
}

// No weights here: each entry has the same chance, and an id found in both lists is entered twice.
std::vector<int> AIController::GetAirCandidates() const {
    std::vector<int> out;
    SceneController* manager = SceneController::instance;
    if (manager == nullptr) return out;
    for (int id : manager->selectedTroops)
        if (IsDragAndDrop(id)) out.push_back(id);
    for (int id : BattleData::GetUnlockedNPCUnits())
        if (IsDragAndDrop(id)) out.push_back(id);
    return out;
}

void AIController::WaitForTime(float time) {
    engine::Log::Info("WaitForTime");
    waitCostTime = time;
}

// An extra drop, at most once per mission load, in three early missions. It needs only half the
// usual progress: a prepare time of 8 passes at 4, which is 20 game seconds at the factor 0.2. The
// caller has already checked the manager.
void AIController::_MakeDecisionForSpecialCase(float progress) {
    SceneController* manager = SceneController::instance;
    // The 10-second floor also ensures that the time stored after the drop is not 0, which would
    // read as unused.
    if (_lastTimeDroppedSpecialCase != 0.0f || engine::Time::realtimeSinceStartup < 10.0) return;
    const int mission = manager->currentMission;
    if (mission != 5 && mission != 6 && mission != 8) return;
    // Drawn afresh on each attempt, so a pick that isn't ready yet doesn't block the other unit on
    // the next call.
    const int unitId = engine::Random::Range(0, 2) == 0 ? static_cast<int>(Data::SceneItemIDs::SOLDIER)
                                                        : static_cast<int>(Data::SceneItemIDs::OFFICER);
    const Data::SceneItemData* record = BattleData::GetSceneItem(unitId);
    if (record == nullptr || record->prepareTimeNew > 2.0f * progress) return;
    // Progress is not restarted, so the ordinary decision can still drop a unit in the same call.
    manager->DropBunchEnemy(unitId, "");
    _lastTimeDroppedSpecialCase = static_cast<float>(engine::Time::realtimeSinceStartup);
}

void AIController::MakeDecisionForEnemies() {
    SceneController* manager = SceneController::instance;
    if (manager == nullptr) return;
    // Must precede the wait test below, which reads the state: in DANGER the wait is ignored.
    UpdateDecisionState();
    const float progress = GetProgressTime();
    _MakeDecisionForSpecialCase(progress);
    // Each ground drop restarts progress, so this is also the shortest gap between ordinary drops:
    // a unit with a prepare time of 8 still waits for 10.
    if (progress < 10.0f) return;
    if (waitCostTime > 0.0f && progress < waitCostTime && currentState != State::DANGER) return;
    const std::vector<int> bag = GetCandidateBag();
    if (bag.empty()) return;
    const int unitId = bag[engine::Random::Range(0, static_cast<int>(bag.size()))];
    const Data::SceneItemData* record = BattleData::GetSceneItem(unitId);
    if (record == nullptr) return;
    if (progress >= record->prepareTimeNew) {
        manager->DropBunchEnemy(unitId, "");
        StartProgressForPrepare();
    } else {
        // The pick isn't kept; the next decision that gets this far draws again. The wait is
        // compared with progress counted from the last restart, not from now.
        WaitForTime(record->prepareTimeNew - progress);
    }
}

void AIController::MakeDecisionForAirEnemies() {
    SceneController* manager = SceneController::instance;
    if (manager == nullptr || manager->currentMission <= 4) return;
    const std::vector<int> candidates = GetAirCandidates();
    if (candidates.empty()) return;
    const int unitId = candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
    Vector3 position;
    if (StageItemBaseCtrl* stage = manager->stage; stage != nullptr && stage->WaypointsHelper != nullptr &&
                                                   stage->WaypointsHelper->StartPoint != nullptr)
        position = stage->WaypointsHelper->StartPoint->transform.Position();
    // Only x comes from the front; y and z stay those of the start point, or the vector's defaults
    // without one.
    position.x = manager->GetFrontUnitPosition(false);
    manager->DropEnemy(unitId, position);
}

void AIController::OnUnitKilled(SceneItemBaseCtrl* unit) {
    if (unit == nullptr || unit->isEnemy || unit->itemData == nullptr) return;
    const Data::SceneItemData& record = *unit->itemData;
    // The two lists are read in pairs, so a resource without a count, or a count without a
    // resource, is skipped.
    const std::size_t count = std::min(record.gainResources.size(), record.gainResourceCounts.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int amount = record.gainResourceCounts[i];
        const int resource = record.gainResources[i].itemId;
        if (resource == Data::Ids::COURAGE) {
            rewardedCouragePoints += amount;
            // Courage is paid out in batches. With a threshold of 50, three kills worth 20 each
            // pay nothing until the third, which moves all 60 and leaves 0.
            if (rewardedCouragePoints >= BattleData::GetMoneyBonusThresholdLimit()) {
                currentCouragePoints += rewardedCouragePoints;
                rewardedCouragePoints = 0;
            }
        } else if (resource == Data::Ids::RAGE) {
            // The record's maximum caps rage. Without a record the cap is 0, which empties it; the
            // inner `max` keeps the upper bound from falling below the lower one, as `clamp`
            // requires.
            const Data::ResourceItemData* rage = BattleData::GetResourceItem(Data::Ids::RAGE);
            currentRagePoints =
                std::clamp(currentRagePoints + amount, 0, std::max(0, rage != nullptr ? rage->max : 0));
        }
    }
}
