/*
 * Keeps a list of pools and finds the right one by template name. Configure writes the list,
 * ResetAll initialises each pool, and then Get and Return move objects out and back. Configure
 * must come before ResetAll, which only reaches the pools already listed.
 */
#include "battle/ObjectPool.h"

#include <algorithm>

#include "engine/core/Templates.h"
#include "engine/log/Log.h"

using engine::GameObject;

void NamedPoolArray::Configure(const std::vector<std::string>& templateNames, int amountToPool,
                               GameObject* container) {
    // Replaces the whole list, so pointers obtained from FindPool before this call are no longer
    // valid.
    pools.clear();
    for (const std::string& name : templateNames) {
        GameObjectPooler pool;
        pool.itemToPool = name;
        pool.amountToPool = amountToPool;
        pool.poolContainer = container;
        pools.push_back(std::move(pool));
    }
}

void NamedPoolArray::ResetAll() {
    for (GameObjectPooler& pool : pools)
        pool.Init();
}

GameObjectPooler* NamedPoolArray::FindPool(const std::string& name) {
    for (GameObjectPooler& pool : pools)
        if (pool.itemToPool == name) return &pool;
    return nullptr;
}

GameObject* NamedPoolArray::Get(const std::string& name) {
    GameObjectPooler* pool = FindPool(name);
    return pool != nullptr ? pool->GetPooledItem() : nullptr;
}

bool NamedPoolArray::Return(GameObject* item) {
    if (item == nullptr) return false;
    // A copy belongs to one pool only, and it carries its template's name: the pools of that name
    // are asked first, the others only for a copy renamed since.
    for (GameObjectPooler& pool : pools) {
        if (pool.itemToPool == item->name && pool.Holds(item)) {
            pool.ReturnPooledItem(item);
            return true;
        }
    }
    for (GameObjectPooler& pool : pools) {
        if (pool.itemToPool != item->name && pool.Holds(item)) {
            pool.ReturnPooledItem(item);
            return true;
        }
    }
    // Reached when no pool holds the object: the first pool of its name receives it even though it
    // does not list it as its own.
    if (GameObjectPooler* pool = FindPool(item->name)) {
        pool->ReturnPooledItem(item);
        return true;
    }
    return false;
}
