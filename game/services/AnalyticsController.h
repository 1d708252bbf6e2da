#pragma once

#include <string>

#include "engine/core/Component.h"
#include "ui/EventSubscriptions.h"

// Sends named analytics events. The sinks arrive with the platform services; the main scene's
// controller sends what the battle raises.
class AnalyticsController : public engine::Component {
public:
    static inline AnalyticsController* instance = nullptr;

    static void Track(const std::string& /*eventName*/) {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    EventSubscriptions _events;
};
