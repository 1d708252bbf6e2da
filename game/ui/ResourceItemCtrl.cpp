/*
 * Shows an item as an icon with its count and an optional glow. Bindings collects the child
 * objects from the template; SetData turns the item id into a sprite name with IconName, hands it
 * to ShowIcon and then fills in the rest. Those two helpers are static, so ShowIcon also serves
 * RewardItemCtrl.
 */
#include "ui/ResourceItemCtrl.h"

#include "data/Items.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

std::string ResourceItemCtrl::IconName(int itemId) {
    // These ids are answered before the item tables are touched, so they work even while
    // Items::instance is null; the others then give an empty name.
    switch (itemId) {
        case 106:
            return "booster_production_icon";
        case 107:
            return "booster_shield_icon";
        case 108:
            return "booster_attack_icon";
        case 291:
            return "crate_military_icon";
        case 292:
            return "crate_legendary_icon";
        case 535:
            return "crate_booster_icon";
        case 545:
            return "item_thumb_bomber";
        default:
            break;
    }
    const Items* items = Items::instance;
    if (items == nullptr) return {};
    // These ids are looked up among the booster packs, not the resource records.
    if (itemId == 649 || itemId == 650 || itemId == 651 || itemId == 711) {
        const auto* pack = items->GetBoosterPackItem(itemId);
        return pack != nullptr ? pack->spriteName : std::string();
    }
    const auto* resource = items->GetResourceItem(itemId);
    return resource != nullptr ? resource->spriteName : std::string();
}

void ResourceItemCtrl::ShowIcon(engine::Image* image, const std::string& name) {
    if (image == nullptr) return;
    const engine::Sprite* sprite = engine::UISprites::Find(name);
    if (sprite == nullptr) {
        engine::Log::Warning("Resource icon: no sprite \"" + name + "\"");
        // Dropping the sprite and disabling the image keeps a reused widget from showing the
        // previous item's icon.
        image->sprite.reset();
        image->SetEnabled(false);
        return;
    }
    image->sprite = *sprite;
    // An earlier name without a sprite may have disabled the image.
    image->SetEnabled(true);
}

void ResourceItemCtrl::SetData(const ResourceItemOptions& options) {
    data = options;
    ShowIcon(Icon, IconName(options.itemId));
    if (CountText != nullptr) {
        CountText->SetText(std::to_string(options.count));
        CountText->color = engine::Color::White();
    }
    if (Glow != nullptr) Glow->SetActive(options.glowNeeded);
}

void ResourceItemCtrl::HideCountText() {
    if (CountText != nullptr) CountText->GetGameObject()->SetActive(false);
}

engine::UIBindings ResourceItemCtrl::Bindings(ResourceItemCtrl* self) {
    engine::UIBindings b;
    b.refs = {"Icon", "Count"};
    if (self == nullptr) return b;
    engine::GameObject* root = self->GetGameObject();
    if (engine::GameObject* o = root->Find("Icon")) self->Icon = o->GetComponent<engine::Image>();
    if (engine::GameObject* o = root->Find("Count")) self->CountText = o->GetComponent<engine::Text>();
    // Not listed in `refs`; when the template has no such child the pointer stays null and SetData
    // skips it.
    self->Glow = root->Find("Glow");
    return b;
}
