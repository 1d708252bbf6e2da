/*
 * Looks up a remote-configured number: GetLong asks the remote configuration first, then the
 * built-in table, and falls back to 0.
 */
#include "data/RemoteDefaults.h"

#include "engine/platform/RemoteConfig.h"

namespace RemoteDefaults {

namespace {

// The columns are key, default, lowest and highest allowed value.
constexpr Key kDefaults[] = {
    {"GPS206_first_interstitial_level", 8, 0, 100000},
    {"GPS206_difficulty_system", 5, 0, 100},
    {"GPS206_refreshtime_sub", 1, 0, 100000},
};

}  // namespace

std::span<const Key> All() {
    return kDefaults;
}

bool Find(std::string_view key, std::int64_t& value) {
    for (const Key& d : kDefaults)
        if (key == d.key) {
            value = d.value;
            return true;
        }
    return false;
}

std::int64_t GetLong(std::string_view key) {
    if (auto value = engine::RemoteConfig::Find(key)) return *value;
    std::int64_t fallback = 0;
    // Find leaves fallback untouched for an unknown key, which is what yields the final 0.
    Find(key, fallback);
    return fallback;
}

}  // namespace RemoteDefaults
