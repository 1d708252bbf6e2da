/*
 * Decides when ads are shown and passes the requests on to MediationController, or does nothing
 * when there is no such instance. A decided victory shows an interstitial from the remotely
 * configured mission on, while ShowNonRewardAd applies its own win count and time gap. In
 * development, ShowNonRewardAd and ShowRewardAd open AdPlaceholder instead. The show methods and
 * OnShowStart share one timestamp, from which the gap is measured.
 */
#include "services/AdController.h"

#include <utility>

#include "battle/BattleEvents.h"
#include "data/Config.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "progress/UtilsStore.h"
#include "services/AdPlaceholder.h"
#include "services/MediationController.h"
#include "services/RemoteConfigController.h"

void AdController::Awake() {
    instance = this;
    // The handler captures `this`, so OnDestroy clears the subscriptions before the controller
    // goes away.
    _events.AddWhileInstance(BattleEvents::OnVictoryDecided, this, [this](int mission) {
        if (mission >= RemoteConfigController::GetLong("GPS206_first_interstitial_level")) ShowInterstial();
    });
}

void AdController::OnDestroy() {
    _events.Clear();
    if (instance == this) instance = nullptr;
}

void AdController::ShowNonRewardAd() {
    engine::Log::Info("inBetweenAdTime: " + std::to_string(inBetweenAdTime));
    engine::Log::Info("minimumMissionForAd: " + std::to_string(minimumMissionForAd));
    if (Utils::GetLocation1Wins() < minimumMissionForAd) return;
    const float now = static_cast<float>(engine::Time::time);
    // The gap must be exceeded, not just reached: with 7 and a last ad at 20.0, a call at 27.0 is
    // refused and one at 27.1 passes. The timestamp starts at 0, so the first ad waits too.
    if (!(now - _lastNonRewardedAdShowedTime > static_cast<float>(inBetweenAdTime))) return;
    if (__Config::IsDevelopment()) {
        AdPlaceholder::Open(nullptr);
    } else {
        engine::Log::Info("Showing Ad: " + _nonrewardedAdUnitId);
        if (MediationController::instance != nullptr) MediationController::instance->ShowInterstial();
    }
    _lastNonRewardedAdShowedTime = now;
}

// Neither checks nor restarts the gap that ShowNonRewardAd keeps.
void AdController::ShowInterstial() {
    engine::Log::Info("Show_Interstitial");
    if (MediationController::instance != nullptr) MediationController::instance->ShowInterstial();
}

void AdController::ShowRewardAd(std::function<void()> callback, engine::Object* owner) {
    RewardCallback reward(std::move(callback), owner);
    if (__Config::IsDevelopment()) {
        AdPlaceholder::Open([reward](bool completed) {
            // A window closed without being completed gives no reward.
            if (completed) reward.Run();
        });
        return;
    }
    _callback = reward;
    if (MediationController::instance != nullptr) MediationController::instance->ShowRewardedVideo(reward);
    // A rewarded ad restarts the gap as well, so a non-reward ad does not follow right behind it.
    // The development path has returned by now and leaves the timestamp alone.
    _lastNonRewardedAdShowedTime = static_cast<float>(engine::Time::time);
}

void AdController::ShowBanner() {
    if (MediationController::instance != nullptr) MediationController::instance->ShowBannerAd();
}

void AdController::Hidebanner() {
    if (MediationController::instance != nullptr) MediationController::instance->HideBannerAd();
}

void AdController::OnInitializationComplete() {
    engine::Log::Info("Ads initialization complete");
    LoadNonRewardedAd();
    LoadRewardedAd();
}

void AdController::LoadNonRewardedAd() {
    engine::Log::Info("Loading Ad: " + _nonrewardedAdUnitId);
}

void AdController::LoadRewardedAd() {
    engine::Log::Info("Loading Ad: " + _nonrewardedAdUnitId);
}

void AdController::OnShowStart() {
    _lastNonRewardedAdShowedTime = static_cast<float>(engine::Time::time);
}
