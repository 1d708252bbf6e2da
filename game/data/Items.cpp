#include "data/Items.h"

Items::Items() {
    instance = this;
}

Items::~Items() {
    if (instance == this) instance = nullptr;
}

const Data::ResourceItemData* Items::GetResourceItem(int itemId) const {
    if (!_resourceItems) return nullptr;
    for (const auto& item : *_resourceItems)
        if (item.itemId == itemId) return &item;
    return nullptr;
}

int Items::GetMaxCount(int unitId) const {
    const auto it = maxCounts.find(unitId);
    return it == maxCounts.end() ? 999 : it->second;
}
