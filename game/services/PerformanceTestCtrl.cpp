/*
 * Keeps a set of randomly placed template copies in step with two settings, the kind and the
 * count. The button handlers change one setting and call CreateItems, which discards the old
 * copies and builds the new set from nothing. Test works apart from this and only poses the
 * separate armature in comp.
 */
#include "services/PerformanceTestCtrl.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/anim/ArmatureRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/random/Random.h"
#include "engine/ui/Text.h"

void PerformanceTestCtrl::Start() {
    CreateItems();
}

void PerformanceTestCtrl::CreateItems() {
    // Items are held by weak reference, so a copy already destroyed elsewhere yields null and is
    // skipped.
    for (const auto& item : _items)
        if (engine::GameObject* o = item.Get()) engine::Destroy(o);
    _items.clear();
    const std::string& name = _renderType == SpriteSheet ? SpriteSheetItemPrefab : SkeletalItemPrefab;
    if (InfoText != nullptr)
        InfoText->SetText(std::to_string(_itemsCount) +
                          (_renderType == SpriteSheet ? " sprite-sheet" : " skeletal") +
                          (_itemsCount == 1 ? " unit" : " units"));
    // The label is already updated here, so it shows the chosen count even when no template is
    // available.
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
    // A negative count becomes 0, which just clears the container.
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
    // Each press moves the pose on by a twentieth of the clip, returning to the start at 1.
    progress += 0.05f;
    if (progress >= 1.0f) progress = 0.0f;
    if (comp != nullptr && comp->GetArmature() != nullptr)
        comp->GetArmature()->PlayFromProgress("Run", progress, 0);
}

// With a null self it still gives every handler name, bound to empty actions.
engine::UIBindings PerformanceTestCtrl::Bindings(PerformanceTestCtrl* self) {
    engine::UIBindings b;
    b.refs = {"Info/Text"};
    auto bind = [&](const std::string& name, std::function<void(PerformanceTestCtrl*)> action) {
        b.handlers[name] = self == nullptr ? std::function<void()>([] {}) : [self, action] { action(self); };
    };
    // The names follow the counts, so 50 gives "OnClickItems50Button"; the panel template has to
    // use the same ones.
    for (int count : kItemCounts)
        bind("OnClickItems" + std::to_string(count) + "Button",
             [count](auto* t) { t->OnClickItemButton(count); });
    bind("OnClickSkeletalButton", [](auto* t) { t->OnClickSkeletalButton(); });
    bind("OnClickSpriteSheetButton", [](auto* t) { t->OnClickSpriteSheetButton(); });
    bind("OnClickTestButton", [](auto* t) { t->Test(); });
    if (self != nullptr)
        if (engine::GameObject* info = self->GetGameObject()->Find("Info/Text"))
            self->InfoText = info->GetComponent<engine::Text>();
    return b;
}
