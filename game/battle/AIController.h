#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/Enums.h"
#include "data/SceneItemData.h"
#include "engine/core/Component.h"

class SceneItemBaseCtrl;

// The computer opponent, reached through `instance`. While a battle runs it decides every 2 s
// whether the enemy drops a bunch (a weighted draw that favours what the player fields) and, from
// mission 5 on, drops a drag-and-drop unit at the player's front at a slower period. It pays
// nothing. Its decisions are named calls on the battle's host, so they end with the battle.
class AIController : public engine::Component {
public:
    static inline AIController* instance = nullptr;

    enum class State { ATTACK = 0, DEFENCE = 1, DANGER = 2 };

    // Names of the opponent's repeating calls (the older system's included: unloading cancels
    // them too).
    static constexpr const char* kGroundDecision = "MakeDecisionForEnemies";
    static constexpr const char* kAirDecision = "MakeDecisionForAirEnemies";

    bool warStarted = false;
    State currentState = State::ATTACK;
    // The enemy's and the player's front line x, refreshed at each ground decision.
    float ourFrontUnitPosition = 0.0f;
    float opponentFrontUnitPosition = 0.0f;
    float remoteConfigDifficultyFactor = 1.0f;
    float remoteConfigDifficultyMult = 1.0f;
    float _progressStartTime = 0.0f;
    // The wait gate: the prepare time still missing at the last draw that could not drop. Kept
    // across battles.
    float waitCostTime = -1.0f;
    float _lastTimeDroppedSpecialCase = 0.0f;
    // The opponent's tallies, credited from the player's dead units.
    int currentCouragePoints = 0;
    int currentRagePoints = 0;
    int rewardedCouragePoints = 0;
    std::vector<int> selectedUnits;
    std::vector<int> selectedAirUnits;
    float optimalDecisionDistance = 10.0f;
    float optimalTrenchStrength = 45.0f;

    // Starts the opponent. A second start replaces the first one's calls instead of doubling them.
    virtual void OnMissionLoaded(bool includesInTutorial);
    void OnStartPlayCustomBattle();
    // Cancels the opponent's repeating calls.
    virtual void UnloadMission();
    void MakeDecisionForEnemies();
    void MakeDecisionForAirEnemies();
    void OnUnitKilled(SceneItemBaseCtrl* unit);

    // Seconds of game time since the last ground drop (or the start), scaled by the factors.
    float GetProgressTime() const;
    void StartProgressForPrepare();
    // The progress factor of a mission number.
    static float GetMissionDifficulty(int mission);
    // The air period factor of the battle's difficulty (0.75 MEDIUM, 0.5 HARD, 1 otherwise).
    static float GetAirTimeFactor(Data::Difficulty difficulty);
    // How often a unit stands in the candidate bag: ceil(100 x (1 / prepareTimeNew)) in single
    // precision, at most kMaxWeight; 1 for a prepare time of 0 or less.
    static constexpr int kMaxWeight = 1000;
    static int GetUnitWeight(const Data::SceneItemData& record);
    void UpdateDecisionState();
    std::vector<int> GetCandidateBag() const;
    std::vector<int> GetAirCandidates() const;
    void WaitForTime(float time);

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override;

private:
    void _MakeDecisionForSpecialCase(float progress);
    void _CancelDecisions();
};
