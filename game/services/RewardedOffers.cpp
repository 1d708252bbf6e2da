/*
 * Turns finished reward ads into battle advantages or coins. Each offer passes AdController a
 * callback that does the granting, together with the component as its owner; effects for battle
 * are left in Prefs. Without an AdController a press does nothing.
 */
#include "services/RewardedOffers.h"

#include "battle/SceneController.h"
#include "data/Items.h"
#include "engine/storage/Prefs.h"
#include "progress/UtilsStore.h"
#include "services/AdController.h"

void BattleShield::Onclickshield() {
    if (AdController::instance == nullptr) return;
    AdController::instance->ShowRewardAd(
        [this] {
            // Written before the battle button's action runs, so the flag is in place when the
            // battle starts.
            engine::Prefs::SetInt("ShieldDamage", 1);
            if (onClickBattleButton) onClickBattleButton();
        },
        this);
}

void BattleShield::OnClickBattle() {
    // A battle started without the ad clears a shield flag left from earlier.
    engine::Prefs::SetInt("ShieldDamage", 0);
}

void NotEnoughCoinsStore::OnClickWatchButton(bool value) {
    if (AdController::instance == nullptr) return;
    if (!value) {
        AdController::instance->ShowRewardAd([] { Utils::SetCoinCount(Utils::GetCoinCount() + 15); }, this);
        return;
    }
    AdController::instance->ShowRewardAd(
        [this] {
            // The bonus adds up: a stored 2 becomes 3.
            engine::Prefs::SetInt("RewardDamage", engine::Prefs::GetInt("RewardDamage", 0) + 1);
            SceneController* scene = SceneController::instance;
            if (scene == nullptr || Items::instance == nullptr) return;
            if (!scene->UseCost(257, Items::instance->missionCost)) return;
            if (scene->Mission().currentMissionType == Data::MissionType::CUSTOM)
                scene->RestartCustomCampaign();
            else
                scene->RestartMission();
            // Done last and only after a paid restart, since closing may take this component with
            // it.
            if (closeWindow) closeWindow();
        },
        this);
}
