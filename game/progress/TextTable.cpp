/*
 * Reads and changes id-keyed tables that live as JSON text inside the progress document. Reads go
 * through Parse and fall back to a default when the text is unusable. SetInt and SetFlag share
 * Set, which parses, changes one entry and prints the table back into the caller's string. Nothing
 * is cached between calls, so reading many ids parses the same text many times.
 */
#include "progress/TextTable.h"

#include "data/UtilsJson.h"
#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"

namespace TextTable {

namespace {

void Set(std::string& text, int id, engine::json::Value value, std::string_view storeKey,
         std::string_view fieldName) {
    std::optional<engine::json::Value> table = Parse(text);
    if (!table) {
        // The copy has to be made before `text` is overwritten at the end.
        const std::string kept =
            KeepAside(std::string(storeKey) + ".corrupt." + std::string(fieldName), text);
        engine::Log::Error("The saved table \"" + std::string(fieldName) +
                           "\" cannot be read; it is kept under \"" + kept + "\" and a new one begins");
        table = engine::json::Value::Object();
    }
    // Setting id 7 to 3 in an empty text leaves {"7":3}.
    table->Set(std::to_string(id), std::move(value));
    text = table->Print();
}

}  // namespace

engine::json::ParseOptions SavedTextOptions() {
    engine::json::ParseOptions options;
    options.strict = true;
    options.maxDepth = 32;
    options.maxBytes = 4u * 1024u * 1024u;
    return options;
}

std::optional<engine::json::Value> Parse(std::string_view text) {
    if (text.empty()) return engine::json::Value::Object();
    engine::json::ParseResult parsed = engine::json::Parse(text, SavedTextOptions());
    if (!parsed || !parsed.value.IsObject()) return std::nullopt;
    // The move is explicit because a member of a local is not moved implicitly on return; without
    // it the whole table would be copied.
    return std::move(parsed.value);
}

int GetInt(std::string_view text, int id, int def) {
    const std::optional<engine::json::Value> table = Parse(text);
    if (!table) return def;
    const std::string key = std::to_string(id);
    return Utils::GetInt(&*table, {std::string_view(key)}, def);
}

bool GetFlag(std::string_view text, int id) {
    const std::optional<engine::json::Value> table = Parse(text);
    if (!table) return false;
    const engine::json::Value* node = table->Find(std::to_string(id));
    // A missing entry and one of another kind both read as false.
    return node != nullptr && node->IsFlag() && node->AsFlag();
}

void SetInt(std::string& text, int id, int value, std::string_view storeKey, std::string_view fieldName) {
    Set(text, id, engine::json::Value::Integer(value), storeKey, fieldName);
}

void SetFlag(std::string& text, int id, bool value, std::string_view storeKey, std::string_view fieldName) {
    Set(text, id, engine::json::Value::Flag(value), storeKey, fieldName);
}

std::string KeepAside(const std::string& key, std::string_view text) {
    std::string candidate = key;
    for (int n = 2;; ++n) {
        if (!engine::Prefs::HasKey(candidate)) {
            engine::Prefs::SetString(candidate, text);
            return candidate;
        }
        // An identical copy is reused, so meeting the same unreadable text again does not fill the
        // preferences with duplicates. Otherwise the loop tries key, key.2, key.3 until one is
        // free or matches.
        if (engine::Prefs::GetString(candidate) == text) return candidate;
        candidate = key + "." + std::to_string(n);
    }
}

}  // namespace TextTable
