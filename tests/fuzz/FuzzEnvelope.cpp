/*
 * Feeds raw bytes to MessageGuard and returns the first broken promise as text, holding a refusal
 * to its reason and a pass to its shape.
 */
#include <string>
#include <string_view>

#include "multiplayer/MessageGuard.h"
#include "tests/fuzz/FuzzTargets.h"

namespace fuzz {

std::string EnvelopeReader(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    MessageGuard::Ranges ranges;
    ranges.isDroppableItem = [](int itemId) { return itemId > 0 && itemId < 300; };
    MessageGuard guard;
    std::optional<engine::json::Value> envelope = guard.Read(text, ranges);
    // A refusal counts as good behaviour only if LastDrop explains it, so the empty text here
    // means success.
    if (!envelope) return guard.LastDrop().empty() ? "dropped without a reason" : "";
    if (!guard.LastDrop().empty()) return "passed with a drop reason";
    if (!envelope->IsObject()) return "passed a non-object";
    if (!MessageGuard::IsKnownAction(envelope->Get("actionName").AsString()))
        return "passed an unknown action";
    if (envelope->Get("data").Get("units").Size() > MessageGuard::kMaxUnits) return "passed too many units";
    std::string printed = envelope->Print();
    // A new guard keeps the second read clear of what the first left behind.
    MessageGuard again;
    if (!again.Read(printed, ranges)) return "its print was refused: " + again.LastDrop();
    return {};
}

}  // namespace fuzz
