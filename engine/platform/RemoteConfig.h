#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The remote-configuration service's values: defaults installed by the game and values
// activated from a fetch. A key with neither reads as 0.
class RemoteConfig {
public:
    static void SetDefaults(const std::map<std::string, std::int64_t>& defaults);
    static void Activate(const std::map<std::string, std::int64_t>& values);
    static std::int64_t GetLong(std::string_view key);
    static std::optional<std::int64_t> Find(std::string_view key);
    static void Reset();
};

}  // namespace engine
