/*
 * Credits rewards given as a map of item ids to amounts, and supplies the names and icons to show
 * for them. Credit sends each id to the setter or store call that owns it and builds the text for
 * the player; Coins is its shortcut for a single amount. Callers set their "already paid" flags
 * first and rely on Credit to have them written, even when nothing is credited.
 */
#include "ui/windows/RewardGrant.h"

#include "data/ItemIds.h"
#include "data/Items.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UITemplate.h"
#include "progress/LocalStore2.h"
#include "progress/UtilsStore.h"

namespace RewardGrant {

namespace {

bool IsBoosterPack(int id) {
    return id == 649 || id == 650 || id == 651 || id == 711;
}
bool IsBooster(int id) {
    return id == 106 || id == 107 || id == 108;
}

}  // namespace

// Fixed names come first, then the booster pack's own name; an id found in neither still gets a
// readable text, such as "item 42".
std::string NameOf(int id) {
    switch (id) {
        case Data::Ids::COINS:
            return "coins";
        case Data::Ids::EXPERIENCE:
            return "XP";
        case Data::Ids::FUEL:
            return "fuel";
        case Data::Ids::CASH:
            return "cash";
        case Data::Ids::BOMBER_REWARD:
            return "the bomber";
        default:
            break;
    }
    if (Items::instance != nullptr)
        if (const Data::BoosterPackItemData* pack = Items::instance->GetBoosterPackItem(id))
            return pack->name;
    return "item " + std::to_string(id);
}

// Returns a sprite name, or an empty string for an unknown id. The sprites are looked up at each
// call, not remembered.
std::string IconOf(int id) {
    // The art names the resource icons "resource_*"; the "*_icon" names win where they exist.
    auto either = [](const char* name, const char* fallback) {
        return engine::UISprites::Find(name) != nullptr ? std::string(name) : std::string(fallback);
    };
    switch (id) {
        case Data::Ids::COINS:
            return either("coin_icon", "resource_coins");
        case Data::Ids::EXPERIENCE:
            return either("xp_icon", "resource_experience");
        case Data::Ids::FUEL:
            return either("fuel_icon", "resource_fuel");
        case Data::Ids::CASH:
            return either("cash_icon", "resource_cash");
        case 106:
            return "booster_production_icon";
        case 107:
            return "booster_shield_icon";
        case 108:
            return "booster_attack_icon";
        default:
            break;
    }
    if (Items::instance != nullptr)
        if (const Data::BoosterPackItemData* pack = Items::instance->GetBoosterPackItem(id))
            return pack->spriteName;
    return {};
}

std::string Credit(const Data::OrderedIntMap& items) {
    std::string said;
    bool saved = false;
    for (const auto& [id, n] : items) {
        // Amounts of zero or less are skipped, except for the bomber: it is unlocked, not counted,
        // so its number does not matter.
        if (n <= 0 && id != Data::Ids::BOMBER_REWARD) continue;
        bool known = true;
        if (id == Data::Ids::COINS)
            Utils::SetCoinCount(Utils::GetCoinCount() + n);
        else if (id == Data::Ids::EXPERIENCE)
            Utils::SetXP(Utils::GetXP() + n);
        else if (id == Data::Ids::FUEL)
            Utils::SetFuelCount(Utils::GetFuelCount() + n);
        else if (id == Data::Ids::CASH)
            Utils::SetCashCount(Utils::GetCashCount() + n);
        else if ((IsBoosterPack(id) || IsBooster(id)) && LocalStore2::instance != nullptr)
            LocalStore2::instance->AddBoosterCount(id, n);
        else if (id == Data::Ids::BOMBER_REWARD && LocalStore2::instance != nullptr)
            LocalStore2::instance->UnlockBomber();
        else
            known = false;
        // An id nobody took is left out of the text, so the player is not told of something that
        // was not given. This includes boosters and the bomber while there is no LocalStore2.
        if (!known) continue;
        saved = true;
        if (!said.empty()) said += ", ";
        // Coins 50 and fuel 2 read "+50 coins, +2 fuel", in the map's order; the bomber has no
        // number.
        said += id == Data::Ids::BOMBER_REWARD ? NameOf(id) : "+" + std::to_string(n) + " " + NameOf(id);
    }
    // The setters above are relied on to save. When none ran, this write still stores a flag the
    // caller has just set.
    if (!saved) Save();
    return said;
}

// An amount of 0 or less returns an empty text but still saves.
std::string Coins(int amount) {
    Data::OrderedIntMap m;
    m.Add(Data::Ids::COINS, amount);
    return Credit(m);
}

void Save() {
    if (LocalStore2::instance != nullptr)
        LocalStore2::instance->SaveStoreData();
    else
        engine::Prefs::Save();
}

}  // namespace RewardGrant
