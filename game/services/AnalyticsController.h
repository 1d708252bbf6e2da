#pragma once

#include <string>

#include "engine/core/Component.h"
#include "ui/EventSubscriptions.h"

// Sends named analytics events. Outside development builds each event goes to the two sinks, JSON
// lines in the data folder ("analytics_engine.jsonl", "analytics_mobile.jsonl"), with its time and
// the session count. The main scene's controller sends what the battle raises.
class AnalyticsController : public engine::Component {
public:
    static inline AnalyticsController* instance = nullptr;

    static constexpr const char* kEngineSinkFile = "analytics_engine.jsonl";
    static constexpr const char* kMobileSinkFile = "analytics_mobile.jsonl";

    static void Track(const std::string& eventName);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    EventSubscriptions _events;
};
