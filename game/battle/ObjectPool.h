#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// A pool of inactive copies of one template (renderers, unit UI pieces, effects, projectiles).
// A copy is free when it is inactive; every copy keeps its template's name.
class BattleObjectPool {
public:
    std::string itemToPool;
    // The initial size and the growth step; 0 turns pooling off.
    int amountToPool = 0;
    int pooledCount = 0;
    std::vector<engine::Ref<engine::GameObject>> pooledItems;
    engine::GameObject* container = nullptr;

    // A fresh set of `amountToPool` free copies. Copies of an earlier set are taken back and reused
    // (extra ones destroyed), so a re-fill never leaks them.
    void Init();
    engine::GameObject* GetPooledItem();
    void RescalePool();
    // Moves the object back under the container, inactive; with pooling off it is destroyed.
    void ReturnPooledItem(engine::GameObject* item);
    bool Holds(const engine::GameObject* item) const;
    bool initialised = false;

private:
    engine::GameObject* _CreateCopy(bool active);
};

// An array of name-keyed pools. Gets take the first pool whose template name matches; a returned
// object goes back to the pool that holds it, else to the first pool of its name.
class NamedPoolArray {
public:
    std::vector<BattleObjectPool> pools;

    // The pool list from template names, all with one size, living under `container`.
    void Configure(const std::vector<std::string>& templateNames, int amountToPool,
                   engine::GameObject* container);
    void ResetAll();
    BattleObjectPool* FindPool(const std::string& name);
    // A free copy made active, or null when no pool has that name.
    engine::GameObject* Get(const std::string& name);
    template <class T>
    T* GetComponentOf(const std::string& name) {
        engine::GameObject* object = Get(name);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    // False when no pool matches: the object stays where it is.
    bool Return(engine::GameObject* item);
};
