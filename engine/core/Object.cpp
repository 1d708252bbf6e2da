/*
 * Gives each object a slot, reusing freed ones first, and a copy of that slot's generation; once
 * the two differ, the object counts as dead.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {
using detail::SlotTable;

SlotTable& Slots() {
    return detail::slotTable;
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
        t.activeSelf.push_back(0);
    }
    t.activeSelf[_slot] = 0;
    _generation = t.generations[_slot];
}

Object::~Object() {
    SlotTable& t = Slots();
    _MarkDead();
    t.freeSlots.push_back(_slot);
}

void Object::_MarkDead() {
    SlotTable& t = Slots();
    // A second call does nothing: destruction raises 1 to 2, and the destructor then finds 2
    // against its own 1.
    if (t.generations[_slot] != _generation) return;
    ++t.generations[_slot];
}

}  // namespace engine
