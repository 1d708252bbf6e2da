#pragma once

#include <string>
#include <vector>

#include "data/GameObjectPooler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// An array of name-keyed pools. Gets take the first pool whose template name matches; a returned
// object goes back to the pool that holds it, else to the first pool of its name.
class NamedPoolArray {
public:
    std::vector<GameObjectPooler> pools;

    // The pool list from template names, all with one size, living under `container`.
    void Configure(const std::vector<std::string>& templateNames, int amountToPool,
                   engine::GameObject* container);
    void ResetAll();
    GameObjectPooler* FindPool(const std::string& name);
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
