/*
 * Turns an item id into a picture for reward lists, shop prices and crate previews. Create loads
 * one entry from its template and hands the icon child to SetIcon, which asks IconName for a
 * sprite name, then the item's resource record, and settles for a flat colour when neither leads
 * to a registered sprite. The functions keep no state; they read the item table and the sprite
 * registry on each call, so both should be filled before entries are built.
 */
#include "ui/windows/RewardItemView.h"

#include "data/Items.h"
#include "data/ResourceItemData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITemplate.h"
#include "ui/UIFind.h"

namespace RewardItemView {

// The name is not checked against the registered sprites here; SetIcon does that and handles a
// miss.
std::string IconName(int itemId) {
    switch (itemId) {
        case 106:
            return "booster_production_icon";
        case 107:
            return "booster_shield_icon";
        case 108:
            return "booster_attack_icon";
        case 148:
            return "coin_icon";
        case 155:
            return "xp_icon";
        case 257:
            return "fuel_icon";
        case 272:
            return "cash_icon";
        // The booster packs show the pictures the shop sells them with.
        case 649:
            return "booster_reinforcement_icon";
        case 650:
            return "booster_artillery_icon";
        case 651:
            return "booster_medic_icon";
        case 711:
            return "booster_timefiller_icon";
        default:
            return {};
    }
}

void SetIcon(engine::GameObject* target, int itemId) {
    auto* image = target != nullptr ? target->GetComponent<engine::Image>() : nullptr;
    if (image == nullptr) return;
    std::string name = IconName(itemId);
    // Without its own icon a kind shows its resource record's picture.
    if (engine::UISprites::Find(name) == nullptr && Items::instance != nullptr)
        if (const Data::ResourceItemData* r = Items::instance->GetResourceItem(itemId)) name = r->spriteName;
    // Tint goes back to white because an earlier call may have left a fallback colour on the same
    // image, which would stain the sprite.
    if (const engine::Sprite* s = name.empty() ? nullptr : engine::UISprites::Find(name)) {
        image->sprite = *s;
        image->color = engine::Color::White();
        image->preserveAspect = true;
        return;
    }
    // Dropping the sprite matters when an image is reused: the old picture would otherwise show in
    // the new item's colour. Id 148 without a sprite becomes a plain gold patch, while 106 has no
    // colour of its own and takes the default.
    image->sprite.reset();
    switch (itemId) {
        case 148:
            image->color = {0.84f, 0.66f, 0.24f, 1.0f};
            break;
        case 155:
            image->color = {0.35f, 0.55f, 0.78f, 1.0f};
            break;
        case 257:
            image->color = {0.71f, 0.31f, 0.18f, 1.0f};
            break;
        case 272:
            image->color = {0.44f, 0.60f, 0.30f, 1.0f};
            break;
        default:
            image->color = {0.62f, 0.55f, 0.42f, 1.0f};
            break;
    }
}

engine::GameObject* Create(engine::GameObject* parent, int itemId, int count, bool showCount) {
    engine::GameObject* o = engine::UITemplate::Load("RewardEntry", parent).root;
    if (o == nullptr) return nullptr;
    SetIcon(UIFind::Child(o, "Icon"), itemId);
    // The count is written even when hidden, so a caller that shows no count can pass 0.
    UIFind::SetText(o, "CountText", std::to_string(count));
    UIFind::Show(o, "CountText", showCount);
    // Without its count an entry is as wide as its icon, so a crate's list of kinds fits its row.
    if (!showCount)
        if (auto* rt = o->GetComponent<engine::RectTransform>()) rt->sizeDelta.x = rt->sizeDelta.y;
    return o;
}

}  // namespace RewardItemView
