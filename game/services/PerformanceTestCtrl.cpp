#include "services/PerformanceTestCtrl.h"

#include <algorithm>

#include "engine/anim/ArmatureComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/random/Random.h"

void PerformanceTestCtrl::Start() {
    CreateItems();
}

void PerformanceTestCtrl::CreateItems() {
    for (const auto& item : _items)
        if (engine::GameObject* o = item.Get()) engine::Destroy(o);
    _items.clear();
    const std::string& name = _renderType == SpriteSheet ? SpriteSheetItemPrefab : SkeletalItemPrefab;
    if (name.empty() || !engine::Templates::Has(name)) return;
    for (int i = 0; i < _itemsCount; ++i) {
        engine::GameObject* copy = engine::Instantiate(name, Container);
        if (copy == nullptr) return;
        copy->transform.localPosition = {engine::Random::Range(-7.0f, 7.0f),
                                         engine::Random::Range(-4.0f, 4.0f), 0.0f};
        _items.emplace_back(copy);
    }
}

void PerformanceTestCtrl::OnClickItemButton(int count) {
    _itemsCount = std::max(0, count);
    CreateItems();
}

void PerformanceTestCtrl::OnClickSkeletalButton() {
    _renderType = Skeletal;
    CreateItems();
}

void PerformanceTestCtrl::OnClickSpriteSheetButton() {
    _renderType = SpriteSheet;
    CreateItems();
}

void PerformanceTestCtrl::Test() {
    progress += 0.05f;
    if (progress >= 1.0f) progress = 0.0f;
    if (comp != nullptr && comp->GetArmature() != nullptr)
        comp->GetArmature()->PlayFromProgress("Run", progress, 0);
}
