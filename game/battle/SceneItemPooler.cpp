/*
 * Hands out reusable unit objects, using each object's active flag as the only record of whether
 * it is free. Init and RescalePool build inactive copies and append them to both the list and the
 * position index; GetPooledItem scans that list and Reset returns busy units to it. Finding a unit
 * does not reserve it: until the caller activates it, the next call returns the same one.
 */
#include "battle/SceneItemPooler.h"

#include <algorithm>

#include "battle/SceneItemBaseCtrl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/log/Log.h"

SceneItemBaseCtrl* SceneItemPooler::_CreateCopy() {
    engine::GameObject* copy = engine::Instantiate(itemToPool, container);
    if (copy == nullptr) return nullptr;
    copy->name = itemToPool;
    copy->SetActive(false);
    auto* unit = copy->GetComponent<SceneItemBaseCtrl>();
    if (unit == nullptr) {
        engine::Log::Error("Unit template \"" + itemToPool + "\" has no SceneItemBaseCtrl");
        engine::Destroy(copy);
    }
    // Null after the error branch, so callers append nothing for a bad template.
    return unit;
}

void SceneItemPooler::_Append(SceneItemBaseCtrl* unit) {
    // The slot is the unit's position in pooledItems: with 10 units held, the next gets slot 10.
    const int slot = static_cast<int>(pooledItems.size());
    pooledItems.push_back(unit);
    index.Add(slot, unit->GetPositionX(), unit->GetGameObject()->Slot());
    // The unit receives the address of this pool's index, so the pooler must stay at one address
    // while its units exist.
    unit->_AttachToIndex(&index, slot);
}

void SceneItemPooler::Init() {
    if (amountToPool < 1) {
        engine::Log::Warning("Unit pool of \"" + itemToPool + "\" has amountToPool " +
                             std::to_string(amountToPool) + "; using 1");
        amountToPool = 1;
    }
    // A pool only grows: a second Init keeps the units it already holds.
    if (!pooledItems.empty()) {
        // A changed amountToPool then affects only later growth steps.
        Reset();
        return;
    }
    pooledItems.clear();
    index = UnitIndex{};
    for (int i = 0; i < amountToPool; ++i)
        if (SceneItemBaseCtrl* unit = _CreateCopy()) _Append(unit);
    pooledCount = static_cast<int>(pooledItems.size());
}

SceneItemBaseCtrl* SceneItemPooler::GetPooledItem() {
    // The second pass finds the copies the first pass's growth added.
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (SceneItemBaseCtrl* unit : pooledItems)
            if (!unit->GetGameObject()->ActiveSelf()) return unit;
        RescalePool();
    }
    return nullptr;
}

void SceneItemPooler::RescalePool() {
    const int step = std::max(amountToPool, 1);
    for (int i = 0; i < step; ++i)
        if (SceneItemBaseCtrl* unit = _CreateCopy()) _Append(unit);
    pooledCount = static_cast<int>(pooledItems.size());
}

void SceneItemPooler::Reset() {
    for (SceneItemBaseCtrl* unit : pooledItems) {
        if (!unit->GetGameObject()->ActiveSelf()) continue;
        unit->Kill();
        unit->Unload();
        unit->GetGameObject()->SetActive(false);
        // Cleared last, since a reused unit still marked as waiting would not count as live.
        unit->_SetWaitingToUnload(false);
    }
}

int SceneItemPooler::ActiveCount() const {
    return static_cast<int>(
        std::count_if(pooledItems.begin(), pooledItems.end(),
                      [](const SceneItemBaseCtrl* u) { return u->GetGameObject()->ActiveSelf(); }));
}
