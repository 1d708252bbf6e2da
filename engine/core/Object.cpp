#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {
struct SlotTable {
    std::vector<std::uint32_t> generations;
    std::vector<std::uint32_t> freeSlots;
};

SlotTable& Slots() {
    static SlotTable table;
    return table;
}
}  // namespace

Object::Object() {
    SlotTable& t = Slots();
    if (!t.freeSlots.empty()) {
        _slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        _slot = static_cast<std::uint32_t>(t.generations.size());
        t.generations.push_back(1);
    }
    _generation = t.generations[_slot];
}

Object::~Object() {
    SlotTable& t = Slots();
    _MarkDead();
    t.freeSlots.push_back(_slot);
}

void Object::_MarkDead() {
    SlotTable& t = Slots();
    if (t.generations[_slot] != _generation) return;
    ++t.generations[_slot];
}

bool Object::_IsAlive(std::uint32_t slot, std::uint32_t generation) {
    const SlotTable& t = Slots();
    return slot < t.generations.size() && t.generations[slot] == generation;
}

}  // namespace engine
