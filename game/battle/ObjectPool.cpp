#include "battle/ObjectPool.h"

#include <algorithm>

#include "engine/core/Templates.h"
#include "engine/log/Log.h"

using engine::GameObject;

GameObject* BattleObjectPool::_CreateCopy(bool active) {
    GameObject* copy = engine::Instantiate(itemToPool, container);
    if (copy == nullptr) return nullptr;
    copy->name = itemToPool;
    copy->SetActive(active);
    return copy;
}

void BattleObjectPool::Init() {
    if (amountToPool < 0) amountToPool = 0;
    std::vector<engine::Ref<GameObject>> kept;
    for (auto& ref : pooledItems) {
        GameObject* item = ref.Get();
        if (item == nullptr) continue;
        if (static_cast<int>(kept.size()) < amountToPool) {
            item->SetParent(container, false);
            item->SetActive(false);
            kept.push_back(item);
        } else {
            engine::Destroy(item);
        }
    }
    while (static_cast<int>(kept.size()) < amountToPool) {
        GameObject* copy = _CreateCopy(false);
        if (copy == nullptr) break;
        kept.push_back(copy);
    }
    pooledItems = std::move(kept);
    pooledCount = static_cast<int>(pooledItems.size());
    initialised = true;
}

GameObject* BattleObjectPool::GetPooledItem() {
    if (amountToPool == 0) return _CreateCopy(true);
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (auto& ref : pooledItems) {
            GameObject* item = ref.Get();
            if (item != nullptr && !item->ActiveSelf()) {
                item->SetActive(true);
                return item;
            }
        }
        RescalePool();
    }
    return nullptr;
}

void BattleObjectPool::RescalePool() {
    // Copies destroyed from outside leave their slots; they are dropped here so they are not counted.
    std::erase_if(pooledItems, [](const engine::Ref<GameObject>& ref) { return ref.Get() == nullptr; });
    for (int i = 0; i < amountToPool; ++i) {
        GameObject* copy = _CreateCopy(false);
        if (copy == nullptr) break;
        pooledItems.push_back(copy);
    }
    pooledCount = static_cast<int>(pooledItems.size());
}

void BattleObjectPool::ReturnPooledItem(GameObject* item) {
    if (item == nullptr) return;
    if (amountToPool == 0) {
        engine::Destroy(item);
        return;
    }
    item->SetParent(container, false);
    item->SetActive(false);
}

bool BattleObjectPool::Holds(const GameObject* item) const {
    return std::any_of(pooledItems.begin(), pooledItems.end(),
                       [item](const engine::Ref<GameObject>& ref) { return ref.Get() == item; });
}

void NamedPoolArray::Configure(const std::vector<std::string>& templateNames, int amountToPool,
                               GameObject* container) {
    pools.clear();
    for (const std::string& name : templateNames) {
        BattleObjectPool pool;
        pool.itemToPool = name;
        pool.amountToPool = amountToPool;
        pool.container = container;
        pools.push_back(std::move(pool));
    }
}

void NamedPoolArray::ResetAll() {
    for (BattleObjectPool& pool : pools)
        pool.Init();
}

BattleObjectPool* NamedPoolArray::FindPool(const std::string& name) {
    for (BattleObjectPool& pool : pools)
        if (pool.itemToPool == name) return &pool;
    return nullptr;
}

GameObject* NamedPoolArray::Get(const std::string& name) {
    BattleObjectPool* pool = FindPool(name);
    return pool != nullptr ? pool->GetPooledItem() : nullptr;
}

bool NamedPoolArray::Return(GameObject* item) {
    if (item == nullptr) return false;
    for (BattleObjectPool& pool : pools) {
        if (pool.Holds(item)) {
            pool.ReturnPooledItem(item);
            return true;
        }
    }
    if (BattleObjectPool* pool = FindPool(item->name)) {
        pool->ReturnPooledItem(item);
        return true;
    }
    return false;
}
