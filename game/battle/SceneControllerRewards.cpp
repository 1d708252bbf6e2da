// The rewards funnel: every grant gathers here until the collection window credits it.
#include "battle/BattleEvents.h"
#include "battle/SceneController.h"

void SceneController::AddToEarnedRewards(const RewardMap* rewards) {
    if (rewards == nullptr) return;
    // A window still counting credits what it holds first, so nothing pending is lost or counted twice.
    bool collecting = false;
    BattleEvents::OnFinishRewardCollection.Raise(collecting);
    if (!earnedRewards) earnedRewards.emplace();
    for (const auto& [id, count] : *rewards)
        (*earnedRewards)[id] += count;
}

void SceneController::AddToEarnedGifts(const RewardMap* gifts) {
    if (gifts == nullptr) return;
    if (!earnedGifts) earnedGifts.emplace();
    for (const auto& [id, count] : *gifts)
        (*earnedGifts)[id] += count;
}

void SceneController::CheckAndUpdateEarnedRewards() {
    const bool pending = (earnedRewards && !earnedRewards->empty()) || (earnedGifts && !earnedGifts->empty());
    if (pending) BattleEvents::OnShowCollectRewards.Raise();
}
