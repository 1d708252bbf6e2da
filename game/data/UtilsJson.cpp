/*
 * Reads typed values at the end of a JSON key path. Every reader calls Walk and falls back to its
 * default only on a null result, so a node that exists but has the wrong kind never yields the
 * default.
 */
#include "data/UtilsJson.h"

#include "data/Truncate.h"

namespace Utils {

namespace {

using engine::json::Value;

const Value* Walk(const Value* data, std::span<const std::string_view> path) {
    // An array passes this test but fails at the first key, so an array as `data` works only with
    // an empty path.
    if (data == nullptr || !(data->IsObject() || data->IsArray())) return nullptr;
    const Value* node = data;
    for (std::string_view key : path) {
        if (!node->IsObject()) return nullptr;
        node = node->Find(key);
        if (node == nullptr) return nullptr;
    }
    return node;
}

}  // namespace

const Value* GetObject(const Value* data, std::span<const std::string_view> path, const Value* def) {
    const Value* node = Walk(data, path);
    return node ? node : def;
}

float GetFloat(const Value* data, std::span<const std::string_view> path, float def) {
    const Value* node = Walk(data, path);
    return node ? node->AsFloat() : def;
}

int GetInt(const Value* data, std::span<const std::string_view> path, int def) {
    const Value* node = Walk(data, path);
    return node ? Data::Truncate(node->AsFloat()) : def;
}

bool GetBool(const Value* data, std::span<const std::string_view> path, bool def) {
    const Value* node = Walk(data, path);
    // Truncation makes 1.9 read true, while 0.9 and 2 read false.
    return node ? Data::Truncate(node->AsFloat()) == 1 : def;
}

std::string GetString(const Value* data, std::span<const std::string_view> path, std::string_view def) {
    const Value* node = Walk(data, path);
    if (node == nullptr) return std::string(def);
    return node->IsString() ? node->AsString() : std::string();
}

}  // namespace Utils
