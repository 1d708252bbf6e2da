/*
 * Fills a list from option records, matching each record to an item by id. Items whose ids are
 * absent from new data are left as they were, so a caller that wants only the new set shown calls
 * Clear first.
 */
#include "ui/DataListComponentCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "ui/UIInstance.h"

void DataListComponentCtrl::SetData(const UIBehaviourOptions* data) {
    // Options of another type become null in the cast, and the other overload then does nothing.
    SetData(dynamic_cast<const DataListComponentOptions*>(data));
}

void DataListComponentCtrl::SetData(const DataListComponentOptions* data) {
    if (data == nullptr) return;
    for (const auto& options : data->list) {
        if (options == nullptr) continue;
        auto it = _items.find(options->id);
        UIBehaviour* item = it != _items.end() ? it->second.Get() : nullptr;
        // An entry whose reference gives null is treated like a new id and overwritten with the
        // fresh item.
        if (item == nullptr) {
            engine::Log::Info("itemlist" + std::to_string(options->id));
            engine::GameObject* o = UIInstance::Create(data->prefab, GetGameObject());
            item = o != nullptr ? o->GetComponent<UIBehaviour>() : nullptr;
            if (item == nullptr) {
                engine::Log::Error("Data list: item template \"" + data->prefab + "\" has no item class");
                if (o != nullptr) engine::Destroy(o);
                // The whole fill stops here because every record shares this prefab; items handled
                // earlier stay updated.
                return;
            }
            _items[options->id] = item;
        }
        engine::Log::Info("setdatacalled");
        // Data goes in before the item is activated, so a reused one is not shown with its old
        // content.
        item->SetData(options.get());
        item->GetGameObject()->SetActive(true);
    }
}

void DataListComponentCtrl::Clear() {
    for (auto& [id, item] : _items)
        if (UIBehaviour* i = item.Get()) i->GetGameObject()->SetActive(false);
}

void DataListComponentCtrl::Remove(int itemId) {
    if (UIBehaviour* i = GetItem(itemId)) i->GetGameObject()->SetActive(false);
}

UIBehaviour* DataListComponentCtrl::GetItem(int itemId) const {
    auto it = _items.find(itemId);
    return it != _items.end() ? it->second.Get() : nullptr;
}
