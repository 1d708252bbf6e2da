#include "data/GameObjectPooler.h"

#include "engine/core/Templates.h"

engine::GameObject* GameObjectPooler::_NewCopy(bool active) {
    engine::GameObject* copy = engine::Instantiate(itemToPool, poolContainer.Get());
    if (copy != nullptr && !active) copy->SetActive(false);
    return copy;
}

void GameObjectPooler::Init() {
    pooledCount = amountToPool > 0 ? amountToPool : 0;
    pooledItems.clear();
    pooledItems.reserve(static_cast<std::size_t>(pooledCount));
    for (int i = 0; i < pooledCount; ++i)
        pooledItems.emplace_back(_NewCopy(false));
}

engine::GameObject* GameObjectPooler::_FirstFree() {
    for (const auto& item : pooledItems) {
        engine::GameObject* copy = item.Get();
        if (copy != nullptr && !copy->ActiveSelf()) {
            copy->SetActive(true);
            return copy;
        }
    }
    return nullptr;
}

engine::GameObject* GameObjectPooler::GetPooledItem() {
    if (amountToPool <= 0) return _NewCopy(true);
    if (engine::GameObject* copy = _FirstFree()) return copy;
    RescalePool();
    return _FirstFree();
}

void GameObjectPooler::RescalePool() {
    if (amountToPool <= 0) return;
    const int size = pooledCount + amountToPool;
    pooledItems.resize(static_cast<std::size_t>(pooledCount));
    for (int i = pooledCount; i < size; ++i)
        pooledItems.emplace_back(_NewCopy(false));
    pooledCount = size;
}

void GameObjectPooler::ReturnPooledItem(engine::GameObject* item) {
    if (item == nullptr || !item->IsAlive()) return;
    if (amountToPool <= 0) {
        engine::Destroy(item);
        return;
    }
    item->SetParent(poolContainer.Get());
    item->SetActive(false);
}
