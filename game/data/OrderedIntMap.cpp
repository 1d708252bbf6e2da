/*
 * Keeps int pairs in a vector and searches it from the front, so lookups and changes take time in
 * proportion to the size while walking follows insertion order. Add, Get and Contains rest on
 * Find.
 */
#include "data/OrderedIntMap.h"

namespace Data {

bool OrderedIntMap::Add(int key, int value) {
    if (Contains(key)) return false;
    _entries.emplace_back(key, value);
    return true;
}

void OrderedIntMap::Set(int key, int value) {
    for (auto& entry : _entries) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    _entries.emplace_back(key, value);
}

bool OrderedIntMap::Remove(int key) {
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        if (it->first == key) {
            _entries.erase(it);
            return true;
        }
    }
    return false;
}

// The pointer leads into the vector, so a later append or removal can leave it dangling.
const int* OrderedIntMap::Find(int key) const {
    for (const auto& entry : _entries)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

int OrderedIntMap::Get(int key, int def) const {
    const int* value = Find(key);
    return value ? *value : def;
}

}  // namespace Data
