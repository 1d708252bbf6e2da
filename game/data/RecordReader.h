#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/CostData.h"
#include "data/CustomDictionary.h"
#include "data/OrderedIntMap.h"
#include "engine/json/JsonValue.h"

namespace Data {

// Reward scaling of experience and coin counts: ceil(t + t * rewardsMultiplier), each operation in
// single precision (1 -> 2, 5 -> 9, 10 -> 18 with the multiplier 0.8).
int ScaleReward(int count);

// Display texts write spaces as '%'.
std::string ReplacePercent(std::string text);

// Splits at every `separator`, keeping empty parts ("" gives one empty part).
std::vector<std::string> Split(std::string_view text, char separator);

// Reads one record of the configuration document: an item object with "id", "name" and "data".
// Every key is read through a section and key path with a default. A break of the document's
// invariants (a key twice in one item map, a short range text, a price without a key) is logged as
// an error naming the record and key, and makes Ok() false: the import stops on such a record.
class RecordReader {
public:
    // `kind` names the record in error lines ("unit", "mission").
    RecordReader(const engine::json::Value& item, std::string_view kind);

    // "id" truncated.
    int ItemId() const { return _itemId; }
    // The item's "data" object, shared with the record (an empty object when absent).
    std::shared_ptr<const engine::json::Value> Data() const { return _data; }
    const engine::json::Value* DataNode() const { return _data.get(); }

    // The node under section and key of "data", or null.
    const engine::json::Value* Node(std::string_view section, std::string_view key) const;
    const engine::json::Value* Section(std::string_view section) const;

    float Float(std::string_view section, std::string_view key, float def) const;
    int Int(std::string_view section, std::string_view key, int def) const;
    bool Flag(std::string_view section, std::string_view key, bool def) const;
    std::string Text(std::string_view section, std::string_view key, std::string_view def) const;
    // Text with every '%' replaced by a space.
    std::string DisplayText(std::string_view section, std::string_view key, std::string_view def) const;

    // An item map: an array of one-key objects, id -> count. Keys are parsed as integers (a bad key
    // reads 0 and logs), counts truncated. Counts of `scaledKeys` go through ScaleReward. Both `map`
    // and `twin` are replaced; a missing map leaves both empty. Returns the pairs in document order.
    std::vector<std::pair<int, int>> ItemMap(std::string_view section, std::string_view key,
                                             OrderedIntMap& map, CustomDictionary<int, int>& twin,
                                             std::initializer_list<int> scaledKeys = {});
    // The pairs of an item map in document order without storing them; a key twice is an error.
    std::vector<std::pair<int, int>> ItemPairs(std::string_view section, std::string_view key);
    std::vector<std::pair<int, int>> ItemPairs(const engine::json::Value* map, std::string_view where);

    // A link: the first key of an object, parsed as a plain integer without logging. Absent when
    // the object is missing; `miss` when the key does not parse.
    std::optional<int> Link(std::string_view section, std::string_view key, int miss) const;

    // A range text "a:b[:c]" split at ':'. Absent (nothing read) when the text is missing; fewer
    // than `parts` parts is an error. Parts are the raw texts, parsed by the caller.
    std::optional<std::vector<std::string>> Range(std::string_view section, std::string_view key,
                                                  std::size_t parts, bool skipEmpty);

    // A price under section and key: reset, then read; a price object without a cost type is an
    // error of the record.
    void Price(std::string_view section, std::string_view key, CostData& cost);

    // Logs a document error about this record.
    void Fail(std::string_view what);
    bool Ok() const { return _ok; }

private:
    int _itemId = 0;
    std::shared_ptr<const engine::json::Value> _data;
    std::string _kind;
    bool _ok = true;
};

// Rebuilds a map from its stored twin in list order; a null twin leaves the map empty. A key twice
// in the twin keeps the first and logs an error.
void RebuildMap(OrderedIntMap& map, const CustomDictionary<int, int>& twin, int itemId,
                std::string_view field);

}  // namespace Data
