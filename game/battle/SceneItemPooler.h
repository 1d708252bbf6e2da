#pragma once

#include <string>
#include <vector>

#include "battle/UnitIndex.h"

namespace engine {
class GameObject;
}
class SceneItemBaseCtrl;

// A growable pool of unit objects, one per side. A unit is free when its object is inactive.
class SceneItemPooler {
public:
    // The unit template.
    std::string itemToPool = "SceneItemBase";
    // The initial size and the growth step (at least 1).
    int amountToPool = 10;
    int pooledCount = 0;
    std::vector<SceneItemBaseCtrl*> pooledItems;
    // Where the copies live.
    engine::GameObject* container = nullptr;
    // The pool's units by x; every unit the pool creates is in it.
    UnitIndex index;

    // Fills the pool; a pool that already holds units keeps them (they are only freed).
    void Init();
    // The first free unit, growing the pool when none is free. Null only when the template is
    // missing.
    SceneItemBaseCtrl* GetPooledItem();
    void RescalePool();
    // Frees every unit in use: killed, unloaded and deactivated. The pool keeps its size.
    void Reset();
    int ActiveCount() const;

private:
    SceneItemBaseCtrl* _CreateCopy();
    void _Append(SceneItemBaseCtrl* unit);
};
