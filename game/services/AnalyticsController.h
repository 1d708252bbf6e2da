#pragma once

#include <string>

// Sends named analytics events. The sinks arrive with the platform services.
class AnalyticsController {
public:
    static void Track(const std::string& /*eventName*/) {}
};
