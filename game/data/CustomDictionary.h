#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace Data {

// One stored pair of a record's map.
template <class K, class V>
struct PairData {
    K key{};
    V value{};

    PairData() = default;
    PairData(K k, V v) : key(std::move(k)), value(std::move(v)) {}
    bool operator==(const PairData&) const = default;
};

// The stored form of a record's map: its pairs in insertion order. `dictionary` is absent until
// the first Add; Add never looks for an existing key.
template <class K, class V>
struct CustomDictionary {
    std::optional<std::vector<PairData<K, V>>> dictionary;

    void Add(K key, V value) {
        if (!dictionary) dictionary.emplace();
        dictionary->emplace_back(std::move(key), std::move(value));
    }
    bool operator==(const CustomDictionary&) const = default;
};

}  // namespace Data
