/*
 * Runs interstitial, rewarded and banner ads as a loop of service events. Awake claims the single
 * instance and copies in the build settings, Start installs the listeners and initialises the
 * service, and the initialised event makes the first requests. After that _OnAdEvent schedules
 * further loads by name through Invoke, so the names it uses must match those registered in Awake.
 * The service is looked up anew for each use, and its calls are skipped when there is none.
 */
#include "services/MediationController.h"

#include <algorithm>
#include <utility>

#include "data/Config.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"

namespace {
// An empty setting leaves the field at the default given in the header.
void ReadSetting(const std::string& value, std::string& field) {
    if (!value.empty()) field = value;
}
}  // namespace

// The clamp also bounds the shift: 3 attempts give 8 seconds, 9 attempts give 64, and a negative
// count gives 1.
float MediationController::RetryDelay(int attempts) {
    return static_cast<float>(1 << std::clamp(attempts, 0, 6));
}

void MediationController::Awake() {
    // A second copy removes itself before registering anything. Start and OnDestroy repeat the
    // instance test, so a duplicate neither installs listeners nor clears those of the real
    // controller.
    if (instance != nullptr && instance != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(GetGameObject());
    ReadSetting(__Config::adSdkKey, sdkKey);
    ReadSetting(__Config::adInterstitialId, interstitialId);
    ReadSetting(__Config::adRewardedId, rewardedVideoId);
    ReadSetting(__Config::adBannerId, bannerId);
    // Invoke finds these by string; _OnAdEvent uses the same two names.
    RegisterInvokable("RequestInterstitial", [this] { RequestInterstitial(); });
    RegisterInvokable("RequestRewarded", [this] { RequestRewarded(); });
}

void MediationController::Start() {
    if (instance != this) return;
    engine::AdMediation* service = _Service();
    if (service == nullptr) {
        engine::Log::Warning("No ad service attached; ads are off");
        return;
    }
    // Both listeners are set before Initialize, so an event raised during it is not missed. They
    // capture this, which is why OnDestroy has to clear them.
    service->onAdEvent = [this](engine::AdEvent event, const std::string& unitId) {
        _OnAdEvent(event, unitId);
    };
    service->onInitialized = [this] { _OnSdkInitialized(); };
    service->SetSdkKey(sdkKey);
    service->SetUserId("USER_ID");
    service->Initialize();
}

void MediationController::OnDestroy() {
    if (instance != this) return;
    if (engine::AdMediation* service = _Service()) {
        service->onAdEvent = nullptr;
        service->onInitialized = nullptr;
    }
    instance = nullptr;
}

engine::AdMediation* MediationController::_Service() const {
    return engine::AdMediation::Current();
}

void MediationController::_OnSdkInitialized() {
    RequestBannerAd();
    RequestInterstitial();
    RequestRewarded();
}

// When the unit is not ready this only starts a load and nothing is shown later by itself: the
// Loaded event just resets the counter, so the caller has to ask again.
void MediationController::_ShowOrLoad(const std::string& unitId, int& retryAttempt,
                                      void (MediationController::*load)()) {
    engine::AdMediation* service = _Service();
    if (service == nullptr) return;
    if (service->IsReady(unitId)) {
        service->Show(unitId);
        retryAttempt = 0;
    } else {
        (this->*load)();
    }
}

void MediationController::ShowInterstial() {
    _ShowOrLoad(interstitialId, retryAttemptInterstitial, &MediationController::RequestInterstitial);
}

void MediationController::ShowRewardedVideo(RewardCallback callback) {
    // Stored before the ad is shown, because the reward event takes it from this field. A new
    // request replaces a callback still waiting, and the callback stays pending if the ad only
    // starts loading.
    _OnAdCompletedCallback = std::move(callback);
    _ShowOrLoad(rewardedVideoId, retryAttemptRewarded, &MediationController::RequestRewarded);
}

// Leaves the stored callback alone, so a reward earned here runs one that is still waiting.
void MediationController::ShowRewardedTest() {
    _ShowOrLoad(rewardedVideoId, retryAttemptRewarded, &MediationController::RequestRewarded);
}

void MediationController::RequestInterstitial() {
    engine::Log::Info("RequestInterstitial");
    if (engine::AdMediation* service = _Service()) service->Load(interstitialId);
}

void MediationController::RequestRewarded() {
    engine::Log::Info("RequestRewarded");
    if (engine::AdMediation* service = _Service()) service->Load(rewardedVideoId);
}

void MediationController::RequestBannerAd() {
    engine::AdMediation* service = _Service();
    if (service == nullptr) return;
    // The first run creates the banner at the bottom without showing it here; later runs put it at
    // the top and show it at once. The flag is written after the service check, so a run without a
    // service does not count as the first.
    if (engine::Prefs::GetInt("FirstOpen", 0) != 0) {
        service->CreateBanner(bannerId, engine::BannerPosition::TopCenter);
        service->SetBannerExtraParameter(bannerId, "adaptive_banner", "false");
        ShowBannerAd();
    } else {
        service->CreateBanner(bannerId, engine::BannerPosition::BottomCenter);
        service->SetBannerExtraParameter(bannerId, "adaptive_banner", "false");
        engine::Prefs::SetInt("FirstOpen", 1);
    }
    engine::Log::Info("RequestBannerAd");
}

void MediationController::CreateBanner(engine::BannerPosition position) {
    engine::AdMediation* service = _Service();
    if (service == nullptr) return;
    service->CreateBanner(bannerId, position);
    service->SetBannerExtraParameter(bannerId, "adaptive_banner", "false");
    // A banner placed through this method does not refresh itself, unlike the one from
    // RequestBannerAd, where the refresh is left as it is.
    service->StopBannerAutoRefresh(bannerId);
}

void MediationController::ShowBannerAd() {
    if (engine::AdMediation* service = _Service()) service->ShowBanner(bannerId);
}

void MediationController::HideBannerAd() {
    if (engine::AdMediation* service = _Service()) service->HideBanner(bannerId);
}

void MediationController::DestroyBannerAd() {
    if (engine::AdMediation* service = _Service()) service->DestroyBanner(bannerId);
}

void MediationController::SetBannerExtra(const std::string& key, const std::string& value) {
    if (engine::AdMediation* service = _Service()) service->SetBannerExtraParameter(bannerId, key, value);
}

void MediationController::_OnAdEvent(engine::AdEvent event, const std::string& unitId) {
    const bool interstitial = unitId == interstitialId;
    const bool rewarded = unitId == rewardedVideoId;
    // Events of other units, the banner's among them, end here.
    if (!interstitial && !rewarded) return;
    // A reference, so the switch below changes the counter of the unit that raised the event.
    int& retries = interstitial ? retryAttemptInterstitial : retryAttemptRewarded;
    const char* request = interstitial ? "RequestInterstitial" : "RequestRewarded";
    switch (event) {
        case engine::AdEvent::Loaded:
            retries = 0;
            break;
        case engine::AdEvent::LoadFailed:
            // Counted before the delay is worked out: the first failure waits 2 seconds, the
            // second 4, and from the sixth on 64.
            ++retries;
            Invoke(request, RetryDelay(retries));
            break;
        case engine::AdEvent::DisplayFailed:
        case engine::AdEvent::Hidden:
            // The ad is used up or could not be shown, so a new one is loaded after a second; the
            // failure counter stays as it is.
            Invoke(request, 1.0f);
            break;
        case engine::AdEvent::RewardReceived:
            if (rewarded && _OnAdCompletedCallback) {
                // Cleared before it runs, so a callback that asks for another ad keeps that one.
                RewardCallback callback = std::move(_OnAdCompletedCallback);
                _OnAdCompletedCallback = RewardCallback();
                if (!callback.Run()) engine::Log::Info("Reward dropped: its window is gone");
            }
            break;
        case engine::AdEvent::Displayed:
        case engine::AdEvent::Clicked:
        case engine::AdEvent::RevenuePaid:
            break;
    }
}
