/*
 * Backs the record reader's templates with default parse limits, field lookup by key, and the
 * report for a value that does not fit.
 */
#include "engine/json/Record.h"

#include "engine/log/Log.h"

namespace engine::json {

ParseOptions RecordParseOptions() {
    ParseOptions options;
    options.strict = true;
    options.maxDepth = 64;
    options.maxBytes = 16u << 20;
    return options;
}

namespace detail {

const Value* FindField(const Value& object, std::string_view key) {
    for (const Member& m : object.Members()) {
        if (m.key == key) return &m.value;
        if (m.rawKey && m.key.find('\\') != std::string::npos && Unescape(m.key) == key) return &m.value;
    }
    return nullptr;
}

void SkipField(RecordStatus& status, std::string_view key, const Value& node, const char* expected) {
    ++status.skippedFields;
    std::string line = "Record field \"";
    line += key;
    line += "\" holds ";
    line += KindName(node.GetKind());
    line += " where ";
    line += expected;
    // Holds because RecordReader reads into a copy and assigns the field only on success.
    line += " was expected; it keeps its current value";
    Log::Warning(line);
}

}  // namespace detail

}  // namespace engine::json
