/*
 * Records named events in two sinks under the data folder. Awake subscribes the controller to
 * BattleEvents::OnTrack and forwards each name to Track, which is static and so also works without
 * a controller.
 */
#include "services/AnalyticsController.h"

#include <chrono>
#include <memory>

#include "battle/BattleEvents.h"
#include "data/Config.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"

namespace {

struct Sinks {
    std::filesystem::path dir;
    std::unique_ptr<engine::AnalyticsSink> engineSink;
    std::unique_ptr<engine::AnalyticsSink> mobileSink;
};

}  // namespace

void AnalyticsController::Track(const std::string& eventName) {
    if (__Config::IsDevelopment()) return;
    const std::filesystem::path& dir = engine::Storage::DataDir();
    // Without a data folder there is nowhere to write, so the event is dropped.
    if (dir.empty()) return;
    static Sinks sinks;
    // The sinks are kept between calls and rebuilt when the data folder changes. The first call
    // builds them too, as the stored path is still empty and `dir` is not.
    if (sinks.dir != dir) {
        sinks.dir = dir;
        sinks.engineSink = std::make_unique<engine::AnalyticsSink>(dir / kEngineSinkFile);
        sinks.mobileSink = std::make_unique<engine::AnalyticsSink>(dir / kMobileSinkFile);
    }
    const long long now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // The count falls back to 0 when no session has been stored.
    const int session = engine::Prefs::GetInt("session", 0);
    sinks.engineSink->Send(eventName, now, session);
    sinks.mobileSink->Send(eventName, now, session);
}

void AnalyticsController::Awake() {
    instance = this;
    _events.AddWhileInstance(BattleEvents::OnTrack, this, [](const std::string& name) { Track(name); });
}

void AnalyticsController::OnDestroy() {
    _events.Clear();
    if (instance == this) instance = nullptr;
}
