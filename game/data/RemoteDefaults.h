#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The game's remote-configured numbers: their built-in defaults and the range a fetched value must
// keep, and the value in force. Below the battle, which reads the difficulty number on every hit.
namespace RemoteDefaults {

struct Key {
    const char* key;
    std::int64_t value;
    std::int64_t min;
    std::int64_t max;
};

std::span<const Key> All();
// The built-in default of a remote key, if it has one.
bool Find(std::string_view key, std::int64_t& value);
// The fetched or installed value, else the built-in default, else 0.
std::int64_t GetLong(std::string_view key);

}  // namespace RemoteDefaults
