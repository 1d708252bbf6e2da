#pragma once

#include <cstdint>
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

    // A fresh set of `amountToPool` free copies. Copies of an earlier set are taken back and reused
    // (extra ones destroyed), so filling a pool again never leaks them.
    void Init();
    // A free copy, made active; null only when the template cannot be built.
    engine::GameObject* GetPooledItem();
    void RescalePool();
    void ReturnPooledItem(engine::GameObject* item);
    // Whether the object is one of this pool's copies.
    bool Holds(const engine::GameObject* item) const;

private:
    static constexpr std::uint64_t kNoEpoch = ~std::uint64_t{0};
    engine::GameObject* _NewCopy(bool active);
    engine::GameObject* _FirstFree();
    void _Resume(std::size_t from, std::uint64_t epoch);
    // Every copy before this one was in use when the object count of switch-offs was _scanEpoch.
    std::size_t _scanFrom = 0;
    std::uint64_t _scanEpoch = kNoEpoch;
};
