#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "services/RewardCallback.h"
#include "ui/EventSubscriptions.h"

// The game-facing ad controller, reached through `instance`. It gates the between-screen
// interstitial, routes rewarded ads to the mediation controller and, in development builds, shows
// the placeholder ad window instead.
class AdController : public engine::Component {
public:
    static inline AdController* instance = nullptr;

    int inBetweenAdTime = 7;
    int minimumMissionForAd = 50;

    void ShowNonRewardAd();
    virtual void ShowInterstial();
    // The callback runs once, when the reward is granted. With an owner, it is dropped once the
    // owner is destroyed.
    void ShowRewardAd(std::function<void()> callback, engine::Object* owner = nullptr);
    void ShowBanner();
    void Hidebanner();

    void OnInitializationComplete();
    void LoadNonRewardedAd();
    void LoadRewardedAd();
    void OnShowStart();

    float LastNonRewardedAdShowedTime() const { return _lastNonRewardedAdShowedTime; }

protected:
    // A won campaign mission from the remote-configured level on shows an interstitial.
    void Awake() override;
    void OnDestroy() override;

private:
    EventSubscriptions _events;
    float _lastNonRewardedAdShowedTime = 0.0f;
    RewardCallback _callback;
    std::string _nonrewardedAdUnitId = "nonrewarded";
    std::string _rewardedAdUnitId = "rewardedVideo";
    std::string _androidGameId;
    std::string _iOSGameId;
};
