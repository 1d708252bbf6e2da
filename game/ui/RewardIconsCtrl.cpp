/*
 * Fills the widgets for rewards and gifts. RewardItemCtrl shows a resource's sprite, a tinted
 * count and a multiplier label, and passes clicks on to OnClickCallback. GiftItemCtrl creates a
 * child from "BoosterPackItem" and leaves its contents to fillBoosterItem, a static callback
 * shared by the gifts. Both return early for an id they don't handle, leaving the widget
 * unchanged.
 */
#include "ui/RewardIconsCtrl.h"

#include <string>

#include "data/Items.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/ResourceItemCtrl.h"
#include "ui/UIInstance.h"

void RewardItemCtrl::SetData(const RewardItemOptions& data) {
    const auto* resource =
        Items::instance != nullptr ? Items::instance->GetResourceItem(data.itemId) : nullptr;
    if (resource == nullptr) return;
    ResourceItemCtrl::ShowIcon(Icon, resource->spriteName);
    // A used reward shows twice its count, 50 becoming 100, and its multiplier panel is hidden
    // further down.
    const int count = data.rewardUsed ? data.count * 2 : data.count;
    // The colour tints both the count and the root's image; ids without a case stay white.
    engine::Color colour = engine::Color::White();
    switch (data.itemId) {
        case 148:
            colour = coinColor;
            break;
        case 151:
            colour = moneyColor;
            break;
        case 152:
            colour = ragePointsColor;
            break;
        case 155:
            colour = xpColor;
            break;
        default:
            break;
    }
    if (CountText != nullptr) {
        CountText->SetText(std::to_string(count));
        CountText->color = colour;
    }
    if (Image != nullptr) Image->color = colour;
    if (MultiplyerPanel != nullptr) MultiplyerPanel->SetActive(!data.rewardUsed);
    if (MultiplyerText != nullptr) MultiplyerText->SetText("x" + std::to_string(data.rewardMultiplyer));
}

void RewardItemCtrl::OnClickThis() {
    if (OnClickCallback) OnClickCallback();
}

engine::UIBindings RewardItemCtrl::Bindings(RewardItemCtrl* self) {
    engine::UIBindings b;
    b.refs = {"Icon", "Count", "Multiplier", "Multiplier/Text"};
    if (self == nullptr) return b;
    // The handler calls through the raw pointer, so it must not run once the component is
    // destroyed.
    b.handlers["OnClickThis"] = [self] { self->OnClickThis(); };
    engine::GameObject* root = self->GetGameObject();
    // The tinted image sits on the root itself, while the icon is a child.
    self->Image = root->GetComponent<engine::Image>();
    if (engine::GameObject* o = root->Find("Icon")) self->Icon = o->GetComponent<engine::Image>();
    if (engine::GameObject* o = root->Find("Count")) self->CountText = o->GetComponent<engine::Text>();
    self->MultiplyerPanel = root->Find("Multiplier");
    if (engine::GameObject* o = root->Find("Multiplier/Text"))
        self->MultiplyerText = o->GetComponent<engine::Text>();
    return b;
}

void GiftItemCtrl::SetData(const GiftItemOptions& data) {
    // Only these three ids are accepted; for others no item is created.
    if (data.itemId != 106 && data.itemId != 107 && data.itemId != 108) return;
    engine::GameObject* item = UIInstance::Create("BoosterPackItem", GetGameObject());
    if (item == nullptr) return;
    item->transform.localPosition = {0, 0, 0};
    item->transform.localScale = {kItemScale, kItemScale, 1.0f};
    // The callback has to be set before a gift is shown, otherwise the new item keeps the
    // template's contents.
    if (fillBoosterItem) fillBoosterItem(item, data.itemId, data.count);
}
