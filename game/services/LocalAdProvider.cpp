/*
 * Ad loading and showing are simulated with timers and a placeholder window. A unit id moves from
 * _loading to _loaded, and Show takes it out again, so each showing needs a new Load. Results
 * reach the owner through onInitialized and onAdEvent. The banner is a single record of state,
 * whatever unit id is passed.
 */
#include "services/LocalAdProvider.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/routine/Timers.h"
#include "services/AdPlaceholder.h"

LocalAdProvider::LocalAdProvider(std::string rewardedUnitId) : _rewardedUnitId(std::move(rewardedUnitId)) {}

void LocalAdProvider::SetSdkKey(const std::string& key) {
    _hasKey = !key.empty();
}

void LocalAdProvider::Initialize() {
    if (_initialized) return;
    // The key affects this log line alone; start-up goes on without one.
    if (!_hasKey) engine::Log::Info("Local ads run without an account key");
    // A service reports its start-up later, never from within the call.
    engine::Timers::Register(0.0f, [this] {
        _initialized = true;
        if (onInitialized) onInitialized();
    });
}

void LocalAdProvider::Load(const std::string& unitId) {
    if (_loaded.contains(unitId) || _loading.contains(unitId)) return;
    _loading.insert(unitId);
    engine::Timers::Register(0.0f, [this, unitId] {
        // Cleared before the event is raised, so a handler can call Load again at once to retry.
        _loading.erase(unitId);
        // Tested when the timer runs, not when Load is called.
        if (!_initialized || !AdPlaceholder::IsAvailable()) {
            _Raise(engine::AdEvent::LoadFailed, unitId);
            return;
        }
        _loaded.insert(unitId);
        _Raise(engine::AdEvent::Loaded, unitId);
    });
}

void LocalAdProvider::Show(const std::string& unitId) {
    if (!_loaded.contains(unitId)) {
        _Raise(engine::AdEvent::DisplayFailed, unitId);
        return;
    }
    // The unit is used up even if the window then fails to open.
    _loaded.erase(unitId);
    const bool rewarded = unitId == _rewardedUnitId;
    const bool opened = AdPlaceholder::Open([this, unitId, rewarded](bool completed) {
        // The reward comes before Hidden; a window not watched to the end raises Hidden alone.
        if (rewarded && completed) _Raise(engine::AdEvent::RewardReceived, unitId);
        _Raise(engine::AdEvent::Hidden, unitId);
    });
    if (!opened) {
        _Raise(engine::AdEvent::DisplayFailed, unitId);
        return;
    }
    _Raise(engine::AdEvent::Displayed, unitId);
}

void LocalAdProvider::CreateBanner(const std::string&, engine::BannerPosition position) {
    // Starts from the defaults, so extra parameters and a stopped refresh have to be set after
    // this call.
    _banner = BannerState{};
    _banner.created = true;
    _banner.position = position;
}

void LocalAdProvider::SetBannerExtraParameter(const std::string&, const std::string& key,
                                              const std::string& value) {
    if (_banner.created) _banner.extras[key] = value;
}

void LocalAdProvider::StopBannerAutoRefresh(const std::string&) {
    _banner.autoRefresh = false;
}

void LocalAdProvider::ShowBanner(const std::string&) {
    if (_banner.created) _banner.visible = true;
}

void LocalAdProvider::HideBanner(const std::string&) {
    _banner.visible = false;
}

void LocalAdProvider::DestroyBanner(const std::string&) {
    _banner = BannerState{};
}

void LocalAdProvider::_Raise(engine::AdEvent event, const std::string& unitId) {
    if (onAdEvent) onAdEvent(event, unitId);
}
