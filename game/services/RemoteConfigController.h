#pragma once

#include <cstdint>
#include <string_view>

// Remote configuration values. Until the service is connected the built-in defaults answer.
class RemoteConfigController {
public:
    static std::int64_t GetLong(std::string_view key) {
        if (key == "GPS206_first_interstitial_level") return 8;
        if (key == "GPS206_difficulty_system") return 5;
        return 0;
    }
};
