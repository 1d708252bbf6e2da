#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// A pool of copies of one template. A copy is free while it is inactive; the pool grows by
// `amountToPool` whenever every copy is in use and never shrinks. With `amountToPool` 0 pooling is
// off: every request makes a new copy and every return destroys it.
class GameObjectPooler {
public:
    // The template the pool copies; the copies carry its name.
    std::string itemToPool;
    // The initial size and the growth step; 0 (or less) turns pooling off.
    int amountToPool = 0;
    int pooledCount = 0;
    // The copies in creation order. A copy destroyed elsewhere reads null and is never handed out.
    std::vector<engine::Ref<engine::GameObject>> pooledItems;
    // Where the copies live (the battle manager's pool container); null makes them roots.
    engine::Ref<engine::GameObject> poolContainer;

    void Init();
    // A free copy, made active; null only when the template cannot be built.
    engine::GameObject* GetPooledItem();
    void RescalePool();
    void ReturnPooledItem(engine::GameObject* item);

private:
    engine::GameObject* _NewCopy(bool active);
    engine::GameObject* _FirstFree();
};
