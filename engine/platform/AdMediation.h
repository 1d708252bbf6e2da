#pragma once

#include <functional>
#include <string>

namespace engine {

enum class BannerPosition { TopCenter, BottomCenter };

// What an ad unit reports back. Events arrive on the main thread and name the unit.
enum class AdEvent {
    Loaded,
    LoadFailed,
    Displayed,
    Clicked,
    Hidden,
    DisplayFailed,
    RevenuePaid,
    RewardReceived
};

// The ad-mediation service: an account, units loaded and shown by id, and one banner. A unit
// holds at most one loaded ad; the ready test answers at once.
class AdMediation {
public:
    virtual ~AdMediation() = default;

    std::function<void()> onInitialized;
    std::function<void(AdEvent, const std::string& unitId)> onAdEvent;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Whether ads may be personalised for this user; false until consent says otherwise.
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void Initialize() = 0;

    virtual bool IsReady(const std::string& unitId) const = 0;
    virtual void Load(const std::string& unitId) = 0;
    virtual void Show(const std::string& unitId) = 0;

    virtual void CreateBanner(const std::string& unitId, BannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& unitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void StopBannerAutoRefresh(const std::string& unitId) = 0;
    virtual void ShowBanner(const std::string& unitId) = 0;
    virtual void HideBanner(const std::string& unitId) = 0;
    virtual void DestroyBanner(const std::string& unitId) = 0;

    // The service the game talks to; null when none is attached.
    static AdMediation* Current() { return _current; }
    static void SetCurrent(AdMediation* service) { _current = service; }

private:
    static inline AdMediation* _current = nullptr;
};

}  // namespace engine
