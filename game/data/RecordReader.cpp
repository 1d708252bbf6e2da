/*
 * Reads fields from a configuration item by section and key, with defaults, and checks the
 * structure of maps, ranges and prices. The constructor takes the id and the data object; the
 * getters look values up in that object. Structural faults go to Fail, which logs and clears the
 * ok flag, and reading continues, so a record's caller asks Ok() at the end. RebuildMap works
 * apart from the reader and restores a map from its stored twin.
 */
#include "data/RecordReader.h"

#include <algorithm>
#include <cmath>

#include "data/Config.h"
#include "data/Truncate.h"
#include "data/UtilsJson.h"
#include "data/UtilsParse.h"
#include "engine/log/Log.h"

namespace Data {

using engine::json::Value;

int ScaleReward(int count) {
    // Two separate single-precision operations; the build does not contract them.
    const float t = static_cast<float>(count);
    // A combined multiply and add would round once instead of twice, and the ceiling can turn a
    // last-bit difference into a whole extra unit.
    const float product = t * __Config::rewardsMultiplier;
    const float sum = t + product;
    return CeilToInt(sum);
}

std::string ReplacePercent(std::string text) {
    std::replace(text.begin(), text.end(), '%', ' ');
    return text;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The tail is added even when empty: "a,,b," gives "a", "", "b" and "".
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

RecordReader::RecordReader(const Value& item, std::string_view kind) : _kind(kind) {
    _itemId = Utils::GetInt(item, {"id"}, 0);
    const Value* data = item.Find("data");
    // The empty object stands in for missing data, so DataNode() is not null and lookups fall to
    // their defaults.
    _data = std::make_shared<const Value>(data ? *data : Value::Object());
}

const Value* RecordReader::Node(std::string_view section, std::string_view key) const {
    return Utils::GetObject(DataNode(), {section, key});
}

void RecordReader::Price(std::string_view section, std::string_view key, CostData& cost) {
    // The reset keeps a price from an earlier read out of the new one.
    cost = CostData();
    if (!cost.SetData(Node(section, key)))
        Fail("the price \"" + std::string(section) + "\"/\"" + std::string(key) + "\" has no cost type");
}

const Value* RecordReader::Section(std::string_view section) const {
    return Utils::GetObject(DataNode(), {section});
}

float RecordReader::Float(std::string_view section, std::string_view key, float def) const {
    return Utils::GetFloat(DataNode(), {section, key}, def);
}

int RecordReader::Int(std::string_view section, std::string_view key, int def) const {
    return Utils::GetInt(DataNode(), {section, key}, def);
}

bool RecordReader::Flag(std::string_view section, std::string_view key, bool def) const {
    return Utils::GetBool(DataNode(), {section, key}, def);
}

std::string RecordReader::Text(std::string_view section, std::string_view key, std::string_view def) const {
    return Utils::GetString(DataNode(), {section, key}, def);
}

std::string RecordReader::DisplayText(std::string_view section, std::string_view key,
                                      std::string_view def) const {
    return ReplacePercent(Text(section, key, def));
}

std::vector<std::pair<int, int>> RecordReader::ItemPairs(const Value* map, std::string_view where) {
    std::vector<std::pair<int, int>> pairs;
    // A missing map is allowed and gives no pairs; a node of another type fails the record.
    if (map == nullptr) return pairs;
    if (!map->IsArray()) {
        Fail("the map " + std::string(where) + " is not an array");
        return pairs;
    }
    for (const Value& element : map->Elements()) {
        if (!element.IsObject() || element.Members().empty()) {
            Fail("an entry of the map " + std::string(where) + " is not an object with an item id");
            continue;
        }
        // Only the first member counts; further keys in the same object are ignored.
        const auto& member = element.Members().front();
        const int key = Utils::ParseStringToInt(member.key);
        const int count = Truncate(member.value.AsFloat());
        // Keys are compared after parsing, so two bad keys that both read 0 count as a duplicate.
        const bool seen =
            std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == key; });
        if (seen) {
            Fail("key " + std::to_string(key) + " appears twice in the map " + std::string(where));
            continue;
        }
        pairs.emplace_back(key, count);
    }
    return pairs;
}

std::vector<std::pair<int, int>> RecordReader::ItemPairs(std::string_view section, std::string_view key) {
    const std::string where = "\"" + std::string(section) + "\"/\"" + std::string(key) + "\"";
    return ItemPairs(Node(section, key), where);
}

std::vector<std::pair<int, int>> RecordReader::ItemMap(std::string_view section, std::string_view key,
                                                       OrderedIntMap& map, CustomDictionary<int, int>& twin,
                                                       std::initializer_list<int> scaledKeys) {
    map = OrderedIntMap();
    twin = CustomDictionary<int, int>();
    auto pairs = ItemPairs(section, key);
    // The loop changes the pairs through references, so the returned list carries the scaled
    // counts as well.
    for (auto& [id, count] : pairs) {
        if (std::find(scaledKeys.begin(), scaledKeys.end(), id) != scaledKeys.end())
            count = ScaleReward(count);
        // ItemPairs has already dropped repeated keys, so this Add finds no duplicate, and map and
        // twin are given the same entries.
        map.Add(id, count);
        twin.Add(id, count);
    }
    return pairs;
}

std::optional<int> RecordReader::Link(std::string_view section, std::string_view key, int miss) const {
    const Value* node = Node(section, key);
    if (node == nullptr) return std::nullopt;
    // The object {"42": 1} gives 42, while an empty object or a node of another type gives miss.
    if (!node->IsObject() || node->Members().empty()) return miss;
    int id = 0;
    return Utils::TryParseInt(node->Members().front().key, id) ? id : miss;
}

std::optional<std::vector<std::string>> RecordReader::Range(std::string_view section, std::string_view key,
                                                            std::size_t parts, bool skipEmpty) {
    const Value* node = Node(section, key);
    if (node == nullptr || !node->IsString()) return std::nullopt;
    const std::string& text = node->AsString();
    // With skipEmpty false, an empty text goes on as one empty part and fails when more are
    // needed.
    if (skipEmpty && text.empty()) return std::nullopt;
    auto split = Split(text, ':');
    // Extra parts pass: "1:2:3" with parts 2 returns all three.
    if (split.size() < parts) {
        Fail("the range \"" + std::string(section) + "\"/\"" + std::string(key) + "\" needs " +
             std::to_string(parts) + " parts joined by ':'");
        return std::nullopt;
    }
    return split;
}

void RecordReader::Fail(std::string_view what) {
    // Nothing sets the flag back to true, so one fault marks the record for good.
    _ok = false;
    engine::Log::Error("Configuration " + _kind + " item " + std::to_string(_itemId) + ": " +
                       std::string(what));
}

void RebuildMap(OrderedIntMap& map, const CustomDictionary<int, int>& twin, int itemId,
                std::string_view field) {
    map = OrderedIntMap();
    if (!twin.dictionary) return;
    for (const auto& pair : *twin.dictionary) {
        // For a twin holding 7: 1 and then 7: 3, the map keeps 7: 1. The repeat is only logged,
        // since no reader takes part here.
        if (!map.Add(pair.key, pair.value)) {
            engine::Log::Error("Stored record " + std::to_string(itemId) + ": key " +
                               std::to_string(pair.key) + " appears twice in " + std::string(field) +
                               "; the first is kept");
        }
    }
}

}  // namespace Data
