/*
 * Keeps two process-wide maps and looks a key up in the activated values before the defaults. Both
 * setters merge: keys in the new map overwrite, and the others stay until Reset.
 */
#include "engine/platform/RemoteConfig.h"

namespace engine {

namespace {
std::map<std::string, std::int64_t, std::less<>> defaultValues;
std::map<std::string, std::int64_t, std::less<>> activeValues;
}  // namespace

void RemoteConfig::SetDefaults(const std::map<std::string, std::int64_t>& defaults) {
    for (const auto& [key, value] : defaults)
        defaultValues.insert_or_assign(key, value);
}

void RemoteConfig::Activate(const std::map<std::string, std::int64_t>& values) {
    for (const auto& [key, value] : values)
        activeValues.insert_or_assign(key, value);
}

std::optional<std::int64_t> RemoteConfig::Find(std::string_view key) {
    // Presence decides, not the value: with a default of 5 and an activated 0, the result is 0.
    if (auto it = activeValues.find(key); it != activeValues.end()) return it->second;
    if (auto it = defaultValues.find(key); it != defaultValues.end()) return it->second;
    return std::nullopt;
}

// A stored 0 and an unknown key look alike here; Find tells them apart.
std::int64_t RemoteConfig::GetLong(std::string_view key) {
    return Find(key).value_or(0);
}

void RemoteConfig::Reset() {
    defaultValues.clear();
    activeValues.clear();
}

}  // namespace engine
