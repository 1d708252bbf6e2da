#include "data/GameObjectPooler.h"

#include <algorithm>

#include "engine/core/Templates.h"

engine::GameObject* GameObjectPooler::_NewCopy(bool active) {
    engine::GameObject* copy = engine::Instantiate(itemToPool, poolContainer.Get());
    if (copy != nullptr && !active) copy->SetActive(false);
    return copy;
}

void GameObjectPooler::Init() {
    const int size = amountToPool > 0 ? amountToPool : 0;
    std::vector<engine::Ref<engine::GameObject>> kept;
    kept.reserve(static_cast<std::size_t>(size));
    for (const auto& ref : pooledItems) {
        engine::GameObject* copy = ref.Get();
        if (copy == nullptr) continue;
        if (static_cast<int>(kept.size()) < size) {
            copy->SetParent(poolContainer.Get(), false);
            copy->SetActive(false);
            kept.emplace_back(copy);
        } else {
            engine::Destroy(copy);
        }
    }
    while (static_cast<int>(kept.size()) < size)
        kept.emplace_back(_NewCopy(false));
    pooledItems = std::move(kept);
    pooledCount = size;
    _scanFrom = 0;
    _scanEpoch = kNoEpoch;
}

engine::GameObject* GameObjectPooler::_FirstFree() {
    // Read from the slot tables, so that the copies in use are passed over without visiting them;
    // and while no object was switched off since the last search, the copies it passed over are
    // still in use (or destroyed), so the search goes on from where it ended.
    const std::uint64_t epoch = engine::GameObject::_Deactivations();
    std::size_t i = epoch == _scanEpoch ? std::min(_scanFrom, pooledItems.size()) : 0;
    for (; i < pooledItems.size(); ++i) {
        const engine::Ref<engine::GameObject>& item = pooledItems[i];
        engine::GameObject* copy = item.Get();
        if (copy != nullptr && !engine::GameObject::_ActiveSelfAt(item._Slot())) {
            copy->SetActive(true);
            // What the copy's own hooks switched off meanwhile may lie behind it.
            _Resume(i + 1, epoch);
            return copy;
        }
    }
    _Resume(pooledItems.size(), epoch);
    return nullptr;
}

void GameObjectPooler::_Resume(std::size_t from, std::uint64_t epoch) {
    const bool unchanged = engine::GameObject::_Deactivations() == epoch;
    _scanFrom = unchanged ? from : 0;
    _scanEpoch = unchanged ? epoch : kNoEpoch;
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
    _scanFrom = std::min(_scanFrom, pooledItems.size());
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

bool GameObjectPooler::Holds(const engine::GameObject* item) const {
    return std::any_of(pooledItems.begin(), pooledItems.end(),
                       [item](const engine::Ref<engine::GameObject>& ref) {
                           // The cheap comparison first; a live copy of that address must also match.
                           return ref._Target() == item && ref.Get() == item;
                       });
}
