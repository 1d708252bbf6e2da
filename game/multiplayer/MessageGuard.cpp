/*
 * Checks incoming multiplayer text before it is handed on as JSON. Read limits the size, parses
 * strictly with a depth limit and passes the result to _Check, which looks at the envelope, then
 * at the fields of the particular action, and returns an empty string or the reason for refusal. A
 * refusal goes through _Drop, which records the reason and yields no value. Position limits and
 * the set of droppable items come from the caller's Ranges.
 */
#include "multiplayer/MessageGuard.h"

#include <array>
#include <cmath>

#include "engine/log/Log.h"

namespace {

using engine::json::Value;

constexpr std::array<std::string_view, 10> kActions = {
    "startGame",          "restartGame",     "syncData",        "roundTrip",          "roundTripReply",
    "serverDisconnected", "serverConnected", "clientConnected", "clientDisconnected", "roomAction"};
constexpr std::array<std::string_view, 5> kRoomActions = {"dropUnit", "activateMask", "deactivateMask",
                                                          "unitKilled", "openTrenchUnit"};

bool IsText(const Value* value, std::size_t maxLength) {
    // The limit counts bytes, not characters, so non-ASCII text reaches it sooner.
    return value != nullptr && value->IsString() && value->AsString().size() <= maxLength;
}

// Absent is fine (readers fall back to defaults); present must be a finite number in [lo, hi].
bool NumberInRange(const Value& object, std::string_view key, float lo, float hi) {
    const Value* value = object.Find(key);
    if (value == nullptr) return true;
    if (!value->IsNumber()) return false;
    float number = value->AsFloat();
    // NaN and infinity are refused explicitly; the bounds are inclusive.
    return std::isfinite(number) && number >= lo && number <= hi;
}

// A position pair; the marker 999 and the snapshot's -999 stand for "no position".
bool PositionInRange(const Value& object, const MessageGuard::Ranges& ranges) {
    auto ok = [&](std::string_view key, float lo, float hi) {
        const Value* value = object.Find(key);
        // The marker is tested for each coordinate on its own, before the range check that would
        // normally refuse it.
        if (value != nullptr && value->IsNumber() &&
            (value->AsFloat() == 999.0f || value->AsFloat() == -999.0f))
            return true;
        // The receiver mirrors x, so either sign must fit.
        return NumberInRange(object, key, lo, hi);
    };
    // With minX -12 and maxX 8 the limit is 12, so x may lie anywhere from -12 to 12.
    float xLimit = std::max(std::fabs(ranges.minX), std::fabs(ranges.maxX));
    return ok("posX", -xLimit, xLimit) && ok("posY", ranges.minY, ranges.maxY);
}

// An absent list passes; a present one must be an array of at most kMaxUnits short strings, and a
// single bad entry refuses the whole message.
bool IdList(const Value& data, std::string_view key) {
    const Value* list = data.Find(key);
    if (list == nullptr) return true;
    if (!list->IsArray() || list->Size() > MessageGuard::kMaxUnits) return false;
    for (const Value& id : list->Elements())
        if (!IsText(&id, MessageGuard::kMaxIdLength)) return false;
    return true;
}

}  // namespace

bool MessageGuard::IsKnownAction(std::string_view actionName) {
    for (std::string_view name : kActions)
        if (name == actionName) return true;
    return false;
}

bool MessageGuard::IsKnownRoomAction(std::string_view actionName) {
    for (std::string_view name : kRoomActions)
        if (name == actionName) return true;
    return false;
}

std::optional<Value> MessageGuard::_Drop(std::string kind) {
    // insert reports whether the kind is new, so each reason is logged once per guard however
    // often it recurs. The kinds are fixed phrases without message content, which keeps the set
    // small.
    if (_logged.insert(kind).second) engine::Log::Warning("Multiplayer: dropped a message (" + kind + ")");
    _lastDrop = std::move(kind);
    return std::nullopt;
}

std::optional<Value> MessageGuard::Read(std::string_view text, const Ranges& ranges) {
    // Cleared first, so after a successful read no earlier reason remains.
    _lastDrop.clear();
    // Tested before parsing, so an oversized text costs no parsing work.
    if (text.size() > kMaxBytes) return _Drop("too large");
    engine::json::ParseOptions options;
    options.maxBytes = kMaxBytes;
    options.maxDepth = kMaxDepth;
    options.strict = true;
    engine::json::ParseResult parsed = engine::json::Parse(text, options);
    if (!parsed) return _Drop("malformed");
    std::string problem = _Check(parsed.value, ranges);
    if (!problem.empty()) return _Drop(std::move(problem));
    return std::move(parsed.value);
}

// Returns the first problem found, or an empty string for an acceptable message. Type checks come
// before each value is read, and fields not named here are neither checked nor removed.
std::string MessageGuard::_Check(const Value& envelope, const Ranges& ranges) const {
    if (!envelope.IsObject()) return "not an object";
    const Value* name = envelope.Find("actionName");
    // IsText also refuses a missing name, so the dereference after it is reached only with a
    // string.
    if (!IsText(name, kMaxNameLength) || !IsKnownAction(name->AsString())) return "unknown action";
    const Value* data = envelope.Find("data");
    if (data == nullptr) return {};
    if (!data->IsObject()) return "data not an object";
    if (const Value* userId = data->Find("userId"); userId != nullptr && !IsText(userId, kMaxIdLength))
        return "bad user id";
    std::string_view action = name->AsString();

    // From here the checks depend on the action, and each branch returns on its own. Actions
    // without a branch, such as roundTrip, pass once the shared checks above have succeeded.
    if (action == "clientConnected" || action == "serverDisconnected") {
        if (const Value* n = data->Find("name"); n != nullptr && !IsText(n, kMaxNameLength))
            return "bad name";
        return {};
    }
    if (action == "syncData") {
        const Value* units = data->Find("units");
        if (units != nullptr) {
            if (!units->IsArray()) return "bad units";
            if (units->Size() > kMaxUnits) return "too many units";
            for (const Value& unit : units->Elements()) {
                if (!unit.IsObject() || !IsText(unit.Find("instanceId"), kMaxIdLength)) return "bad unit";
                // One bad unit refuses the whole snapshot; units are not filtered one by one.
                if (!PositionInRange(unit, ranges)) return "position out of range";
                if (!NumberInRange(unit, "state", -1.0f, 6.0f)) return "bad state";
            }
        }
        if (!IdList(*data, "killedUnits") || !IdList(*data, "diedUnits")) return "bad id list";
        return {};
    }
    if (action != "roomAction") return {};

    // A room action is nested: the outer data holds a second actionName and its own data, and the
    // checks below read that inner object.
    const Value* roomName = data->Find("actionName");
    if (!IsText(roomName, kMaxNameLength) || !IsKnownRoomAction(roomName->AsString()))
        return "unknown room action";
    const Value* room = data->Find("data");
    if (room == nullptr || !room->IsObject()) return "room action without data";
    if (const Value* userId = room->Find("userId"); userId != nullptr && !IsText(userId, kMaxIdLength))
        return "bad user id";
    if (const Value* id = room->Find("instanceId"); id != nullptr && !IsText(id, kMaxIdLength))
        return "bad instance id";
    std::string_view roomAction = roomName->AsString();
    if (roomAction == "dropUnit") {
        const Value* item = room->Find("itemId");
        if (item == nullptr || !item->IsInteger()) return "drop without item";
        // Without a predicate from the caller no item counts as droppable, so every drop is
        // refused.
        if (!ranges.isDroppableItem || !ranges.isDroppableItem(static_cast<int>(item->AsInteger())))
            return "unknown unit";
        if (!NumberInRange(*room, "randomParameter", -1e4f, 1e4f) ||
            !NumberInRange(*room, "randomPosX", -100.0f, 100.0f) ||
            !NumberInRange(*room, "randomPosY", -100.0f, 100.0f))
            return "bad random offsets";
        if (!PositionInRange(*room, ranges)) return "position out of range";
    } else if (roomAction == "openTrenchUnit") {
        // The trench index sits one level deeper still, at data.data.data.trenchIndex counted from
        // the envelope. Both that object and the index may be absent.
        const Value* inner = room->Find("data");
        if (inner != nullptr && (!inner->IsObject() || !NumberInRange(*inner, "trenchIndex", -1.0f, 64.0f)))
            return "bad trench index";
    }
    return {};
}
