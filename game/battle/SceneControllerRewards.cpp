// The rewards funnel: every grant gathers here until the collection window credits it.
#include "battle/BattleEvents.h"
#include "battle/SceneController.h"

void SceneController::AddToEarnedRewards(const RewardMap* rewards) {
    if (rewards == nullptr) return;
    // A window still counting credits what it holds first, so nothing pending is lost or counted twice.
    bool collecting = false;
    BattleEvents::OnFinishRewardCollection.Raise(collecting);
    if (!_economy.earnedRewards) _economy.earnedRewards.emplace();
    for (const auto& [id, count] : *rewards)
        (*_economy.earnedRewards)[id] += count;
}

void SceneController::AddToEarnedGifts(const RewardMap* gifts) {
    if (gifts == nullptr) return;
    if (!_economy.earnedGifts) _economy.earnedGifts.emplace();
    for (const auto& [id, count] : *gifts)
        (*_economy.earnedGifts)[id] += count;
}

void SceneController::CheckAndUpdateEarnedRewards() {
    const bool pending = (_economy.earnedRewards && !_economy.earnedRewards->empty()) ||
                         (_economy.earnedGifts && !_economy.earnedGifts->empty());
    if (pending) BattleEvents::OnShowCollectRewards.Raise();
}

void SceneController::ClearEarnedRewards() {
    _economy.earnedRewards.reset();
    _economy.earnedGifts.reset();
}

SceneController::RewardMap SceneController::TakeEarnedRewards() {
    RewardMap taken = _economy.earnedRewards.value_or(RewardMap{});
    _economy.earnedRewards.reset();
    return taken;
}

SceneController::RewardMap SceneController::TakeEarnedGifts() {
    RewardMap taken = _economy.earnedGifts.value_or(RewardMap{});
    _economy.earnedGifts.reset();
    return taken;
}
