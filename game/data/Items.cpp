#include "data/Items.h"

Items::Items() {
    instance = this;
}

Items::~Items() {
    if (instance == this) instance = nullptr;
}

int Items::GetMaxCount(int unitId) const {
    const auto it = maxCounts.find(unitId);
    return it == maxCounts.end() ? 999 : it->second;
}
