#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/platform/AdMediation.h"
#include "services/RewardCallback.h"

// The only code that talks to the ad-mediation service. Keeps one interstitial and one rewarded
// ad loaded, retries failed loads with an exponential back-off, hands the reward to the waiting
// callback and places the banner. Lives for the whole run once created.
class MediationController : public engine::Component {
public:
    static inline MediationController* instance = nullptr;

    // Build settings (__Config); unset, the local provider's own unit ids.
    std::string sdkKey;
    std::string interstitialId = "0000000000000001";
    static constexpr const char* kLocalRewardedId = "0000000000000002";
    std::string rewardedVideoId = kLocalRewardedId;
    std::string bannerId = "0000000000000003";
    int retryAttemptInterstitial = 0;
    int retryAttemptRewarded = 0;
    bool isMaxMediation = true;

    // Seconds before the next load after `attempts` consecutive failures: 2^min(6, attempts).
    static float RetryDelay(int attempts);

    void ShowInterstial();
    void ShowRewardedVideo(RewardCallback callback);
    void ShowRewardedTest();
    void RequestInterstitial();
    void RequestRewarded();
    void RequestBannerAd();

    void CreateBanner(engine::BannerPosition position);
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    void SetBannerExtra(const std::string& key, const std::string& value);

    bool HasPendingReward() const { return static_cast<bool>(_OnAdCompletedCallback); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void _OnSdkInitialized();
    void _OnAdEvent(engine::AdEvent event, const std::string& unitId);
    engine::AdMediation* _Service() const;
    // Shows the ad unit when it is loaded, else loads it (a shown ad resets its back-off).
    void _ShowOrLoad(const std::string& unitId, int& retryAttempt, void (MediationController::*load)());

    RewardCallback _OnAdCompletedCallback;
};
