// The battle manager's side of the computer opponent: enemy bunch behaviours, their trench
// decisions and the enemy's trench orders.
#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "data/ItemIds.h"
#include "engine/random/Random.h"

namespace {

using Data::AISetting;

}  // namespace

// Shortens enemy waits as difficulty rises: 8 seconds stays 8 by default, becomes 6 on medium and
// 4 on hard.
float SceneController::GetDifficultyTime(float time) const {
    switch (_mission.difficulty) {
        case Data::Difficulty::MEDIUM:
            return time * 0.75f;
        case Data::Difficulty::HARD:
            return time * 0.5f;
        default:
            return time;
    }
}

// Draws a number between lo and hi and reads the behaviour off two thresholds, 0.5 and 0.8.
// Narrowing the interval is how an item or the mission setting rules a behaviour out.
AISetting SceneController::_DrawBunchBehaviour(int itemId) const {
    float lo = 0.0f;
    float hi = 1.0f;
    if (itemId == static_cast<int>(Data::SceneItemIDs::SNIPER) ||
        itemId == static_cast<int>(Data::SceneItemIDs::MACHINEGUNGUY)) {
        // With a draw from 0.5 to 0.8 both outer cases fall away, so these two items come out as
        // GROUPED_AGGRESSIVE.
        lo = 0.5f;
        hi = 0.8f;
    } else {
        // An aggressive mission draws from 0.5 up and so never yields DEFENSIVE; a defensive one
        // stops at 0.5 and never yields AGGRESSIVE. Other settings use the full 0 to 1.
        lo = _mission.aiSetting == AISetting::AGGRESSIVE ? 0.5f : 0.0f;
        hi = _mission.aiSetting == AISetting::DEFENSIVE ? 0.5f : 1.0f;
    }
    const float r = engine::Random::Range(lo, hi);
    if (r > 0.8f) return AISetting::AGGRESSIVE;
    if (r >= 0.5f) return AISetting::GROUPED_AGGRESSIVE;
    return AISetting::DEFENSIVE;
}

void SceneController::MakeDecisionForBunchEnemy(int bunchId, int trenchIndex) {
    auto own = bunchBehaviourMap.find(bunchId);
    // A bunch with no drawn behaviour, or a balanced one, gets no order from here.
    if (own == bunchBehaviourMap.end() || own->second == AISetting::BALANCED) return;
    if (own->second == AISetting::AGGRESSIVE) {
        StartBattleRoutine(_MakeDecisionForBunchEnemyOpenTrench({bunchId}, trenchIndex));
        return;
    }
    // A grouped or defensive bunch waits for two like-minded bunches and leaves with them.
    const std::vector<int>* inTrench =
        stage != nullptr ? stage->GetBunchIdsInTrenchEnemy(trenchIndex) : nullptr;
    if (inTrench == nullptr) return;
    std::vector<int> grouped;
    std::vector<int> defensive;
    for (int other : *inTrench) {
        if (other == bunchId || other == -1) continue;
        auto it = bunchBehaviourMap.find(other);
        if (it == bunchBehaviourMap.end()) continue;
        if (it->second == AISetting::GROUPED_AGGRESSIVE) grouped.push_back(other);
        if (it->second == AISetting::DEFENSIVE) defensive.push_back(other);
    }
    // Grouped bunches are tried first, so with two in each list the grouped ones go. The whole
    // list joins, not just two of it.
    const std::vector<int>* group = grouped.size() >= 2     ? &grouped
                                    : defensive.size() >= 2 ? &defensive
                                                            : nullptr;
    if (group == nullptr) return;
    std::vector<int> leaving{bunchId};
    leaving.insert(leaving.end(), group->begin(), group->end());
    StartBattleRoutine(_MakeDecisionForBunchEnemyOpenTrench(std::move(leaving), trenchIndex));
}

// The ids are taken by value because the routine outlives the call that started it.
engine::Routine SceneController::_MakeDecisionForBunchEnemyOpenTrench(std::vector<int> bunchIds,
                                                                      int trenchIndex) {
    // The first trench holds longer: 7 to 10 seconds, which hard difficulty halves to 3.5 to 5.
    const float t =
        trenchIndex == 0 ? engine::Random::Range(7.0f, 10.0f) : engine::Random::Range(2.0f, 10.0f);
    auto wait = engine::WaitForSeconds(GetDifficultyTime(t));
    co_await std::move(wait);
    for (int bunchId : bunchIds)
        OpenTrenchEnemyForBunch(trenchIndex, bunchId);
}

void SceneController::OpenTrenchEnemy(int trenchIndex) {
    if (!warStarted) return;
    // Works on a copy, since a unit sent on may change the pool during the loop.
    const std::vector<SceneItemBaseCtrl*> units = enemyUnitsPooler.pooledItems;
    for (SceneItemBaseCtrl* unit : units) {
        if (!unit->IsLive() || !unit->isInTrench || unit->currentTrenchIndex != trenchIndex ||
            unit->itemData == nullptr)
            continue;
        if (unit->itemData->isWalkable && !unit->itemData->inTrenchAttack) unit->OpenTrench();
    }
    if (stage != nullptr) stage->OpenTrenchEnemy(trenchIndex);
}
