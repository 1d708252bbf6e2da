#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace Data {

// An int-to-int map that keeps its entries in insertion order, for the record maps that are
// walked "in map order" (the order of the configuration document). The maps are small, so a key
// is found by a linear search.
class OrderedIntMap {
public:
    using Entry = std::pair<int, int>;
    using const_iterator = std::vector<Entry>::const_iterator;

    // Appends a new key; false (and no change) when the key is already present.
    bool Add(int key, int value);
    // Changes the value of a present key in place, or appends a new one.
    void Set(int key, int value);
    bool Remove(int key);

    bool Contains(int key) const { return Find(key) != nullptr; }
    const int* Find(int key) const;
    int Get(int key, int def) const;

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void clear() { _entries.clear(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    const std::vector<Entry>& Entries() const { return _entries; }

    // Same entries in the same order.
    bool operator==(const OrderedIntMap&) const = default;

private:
    std::vector<Entry> _entries;
};

}  // namespace Data
