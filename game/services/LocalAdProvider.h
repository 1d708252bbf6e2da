#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/platform/AdMediation.h"

// The desktop's mediation service. It behaves as a remote one does: it initialises, loads units
// one frame after asking (failing while the build has no ad window to show), shows a loaded ad
// in the placeholder window, and reports displayed, reward and hidden events by unit id. A unit
// is rewarded when the player watches its window to the end.
class LocalAdProvider : public engine::AdMediation {
public:
    struct BannerState {
        bool created = false;
        bool visible = false;
        bool autoRefresh = true;
        engine::BannerPosition position = engine::BannerPosition::BottomCenter;
        std::map<std::string, std::string> extras;
    };

    LocalAdProvider(std::string rewardedUnitId);

    void SetSdkKey(const std::string& key) override;
    void SetUserId(const std::string& userId) override { _userId = userId; }
    void SetHasUserConsent(bool consent) override { _personalised = consent; }
    void Initialize() override;

    bool IsReady(const std::string& unitId) const override { return _loaded.contains(unitId); }
    void Load(const std::string& unitId) override;
    void Show(const std::string& unitId) override;

    void CreateBanner(const std::string& unitId, engine::BannerPosition position) override;
    void SetBannerExtraParameter(const std::string& unitId, const std::string& key,
                                 const std::string& value) override;
    void StopBannerAutoRefresh(const std::string& unitId) override;
    void ShowBanner(const std::string& unitId) override;
    void HideBanner(const std::string& unitId) override;
    void DestroyBanner(const std::string& unitId) override;

    bool IsInitialized() const { return _initialized; }
    bool IsPersonalised() const { return _personalised; }
    const std::string& UserId() const { return _userId; }
    const BannerState& Banner() const { return _banner; }

private:
    void _Raise(engine::AdEvent event, const std::string& unitId);

    std::string _rewardedUnitId;
    std::string _userId;
    bool _hasKey = false;
    bool _initialized = false;
    bool _personalised = false;
    std::set<std::string> _loaded;
    std::set<std::string> _loading;
    BannerState _banner;
};
