#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "ui/UIBehaviour.h"

// What a keyed list shows: the item template and one options record per item.
struct DataListComponentOptions : UIBehaviourOptions {
    std::string prefab;
    std::vector<std::shared_ptr<UIBehaviourOptions>> list;
};

// A list of items kept by their options' id: an id seen before reuses its item (SetData again,
// shown again), a new one gets a fresh item from the template. Items are hidden, never destroyed.
class DataListComponentCtrl : public UIBehaviour {
public:
    void SetData(const UIBehaviourOptions* data) override;
    void SetData(const DataListComponentOptions* data);
    void Clear();
    void Remove(int itemId);
    UIBehaviour* GetItem(int itemId) const;

private:
    std::map<int, engine::Ref<UIBehaviour>> _items;
};
