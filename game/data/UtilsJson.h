#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "engine/json/JsonValue.h"

// Readers of a value at the end of a key path. All five walk the same way:
// - `data` absent (null pointer) or not an object or array: the default;
// - each key must name a member of the current node, which must be an object: else the default;
// - at the end of the path (an empty path ends at `data` itself) the node is read by its kind
//   rules below, never replaced by the default: a value of the wrong kind reads 0, false or no text.
namespace Utils {

using JsonPath = std::initializer_list<std::string_view>;

// The node itself; `def` when the path misses.
const engine::json::Value* GetObject(const engine::json::Value* data, std::span<const std::string_view> path,
                                     const engine::json::Value* def = nullptr);
// The number in single precision (0 for a node that is not a number).
float GetFloat(const engine::json::Value* data, std::span<const std::string_view> path, float def);
// The number truncated toward zero with the rules of Data::Truncate: beyond the int range the nearest
// bound, plus infinity the lowest int, not-a-number 0.
int GetInt(const engine::json::Value* data, std::span<const std::string_view> path, int def);
// True exactly when the number truncates to 1; the JSON literals true and false read false.
bool GetBool(const engine::json::Value* data, std::span<const std::string_view> path, bool def);
// The text as written between the quotes (escapes unresolved); no text for another kind of node.
std::string GetString(const engine::json::Value* data, std::span<const std::string_view> path,
                      std::string_view def);

inline const engine::json::Value* GetObject(const engine::json::Value* data, JsonPath path,
                                            const engine::json::Value* def = nullptr) {
    return GetObject(data, std::span(path.begin(), path.size()), def);
}
inline float GetFloat(const engine::json::Value* data, JsonPath path, float def) {
    return GetFloat(data, std::span(path.begin(), path.size()), def);
}
inline int GetInt(const engine::json::Value* data, JsonPath path, int def) {
    return GetInt(data, std::span(path.begin(), path.size()), def);
}
inline bool GetBool(const engine::json::Value* data, JsonPath path, bool def) {
    return GetBool(data, std::span(path.begin(), path.size()), def);
}
inline std::string GetString(const engine::json::Value* data, JsonPath path, std::string_view def) {
    return GetString(data, std::span(path.begin(), path.size()), def);
}

// The same on a node held by reference.
inline const engine::json::Value* GetObject(const engine::json::Value& data, JsonPath path,
                                            const engine::json::Value* def = nullptr) {
    return GetObject(&data, path, def);
}
inline float GetFloat(const engine::json::Value& data, JsonPath path, float def) {
    return GetFloat(&data, path, def);
}
inline int GetInt(const engine::json::Value& data, JsonPath path, int def) {
    return GetInt(&data, path, def);
}
inline bool GetBool(const engine::json::Value& data, JsonPath path, bool def) {
    return GetBool(&data, path, def);
}
inline std::string GetString(const engine::json::Value& data, JsonPath path, std::string_view def) {
    return GetString(&data, path, def);
}

}  // namespace Utils
