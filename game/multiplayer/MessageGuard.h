#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/json/JsonValue.h"

// Reads an envelope from a peer and checks every field the battle would act on, so that nothing
// malformed, oversized or out of range reaches it.
class MessageGuard {
public:
    static constexpr std::size_t kMaxBytes = 64 * 1024;
    static constexpr std::size_t kMaxDepth = 8;
    static constexpr std::size_t kMaxUnits = 512;
    static constexpr std::size_t kMaxIdLength = 32;
    static constexpr std::size_t kMaxNameLength = 64;

    // What the battle accepts: the world's extent and which item ids a peer may drop.
    struct Ranges {
        float minX = -1000.0f;
        float maxX = 1000.0f;
        float minY = -1000.0f;
        float maxY = 1000.0f;
        std::function<bool(int)> isDroppableItem;
    };

    // The envelope when it passes, else nothing (and one log line for the first drop of its kind).
    std::optional<engine::json::Value> Read(std::string_view text, const Ranges& ranges);
    // Why the last Read dropped its message; empty when it passed.
    const std::string& LastDrop() const { return _lastDrop; }

    static bool IsKnownAction(std::string_view actionName);
    static bool IsKnownRoomAction(std::string_view actionName);

private:
    std::optional<engine::json::Value> _Drop(std::string kind);
    std::string _Check(const engine::json::Value& envelope, const Ranges& ranges) const;

    std::string _lastDrop;
    std::set<std::string> _logged;
};
