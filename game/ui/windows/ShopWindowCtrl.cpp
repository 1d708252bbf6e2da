/*
 * Shows the shop and carries out its purchases. ShopWindowCtrl builds the tabs from the sets in
 * its options and fills the list of the chosen one with ShopItemCtrl cards; a tab click returns to
 * it through OnSelectTab. A card click goes to IAPController, either straight to FinishBuy or
 * through Buy, which can open the confirmation window first. That window's buy button calls
 * FinishBuy too, so payment and rewards are handled in one place. Purchases and pausing both work
 * on SceneController::instance, and a battle paused by opening the shop has to be resumed by Close
 * or, failing that, by OnDestroy.
 */
#include "ui/windows/ShopWindowCtrl.h"

#include <algorithm>

#include "battle/SceneController.h"
#include "data/Config.h"
#include "data/CrateItemData.h"
#include "data/Items.h"
#include "data/MarketItemData.h"
#include "data/ResourceItemData.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UITemplate.h"
#include "presentation/SoundController.h"
#include "progress/UtilsStore.h"
#include "services/AnalyticsController.h"
#include "ui/UIController.h"
#include "ui/UIFind.h"
#include "ui/WindowController.h"
#include "ui/windows/RewardItemView.h"

namespace {

// These are the ids of the crates themselves, as they appear among an item's linked rewards, not
// the ids of the shop items that sell them.
bool IsCrate(int id) {
    return id == 291 || id == 292 || id == 535;
}

// The crate whose contents a crate shop item's confirmation lists.
int CrateOfShopItem(int shopItemId) {
    // The numbers do not run in parallel: 283 sells crate 292 while 293 sells 291. The -1 for any
    // other item is passed on to the crate lookup, and the confirmation then lists no contents.
    switch (shopItemId) {
        case 283:
            return 292;
        case 293:
            return 291;
        case 534:
            return 535;
        default:
            return -1;
    }
}

void SetSprite(engine::GameObject* o, const std::string& name) {
    auto* image = o != nullptr ? o->GetComponent<engine::Image>() : nullptr;
    if (image == nullptr) return;
    // An unregistered name leaves the image as the template made it, unlike
    // RewardItemView::SetIcon, which falls back to a colour.
    if (const engine::Sprite* s = engine::UISprites::Find(name)) {
        image->sprite = *s;
        image->color = engine::Color::White();
        image->preserveAspect = true;
    }
}

}  // namespace

// ---- IAPController ----

void IAPController::Buy(int shopItemId, bool promptNeeded) {
    const Items* items = Items::instance;
    // Unknown ids are dropped here, so the confirmation window is not opened for an item that has
    // no record.
    if (items == nullptr || items->GetShopItem(shopItemId) == nullptr) return;
    if (promptNeeded) {
        // Nothing is paid at this point. The purchase goes on only if the player confirms, when
        // that window calls FinishBuy with the same id.
        if (UIController::instance != nullptr) UIController::instance->ShowPurchaseItemWindow(shopItemId);
        return;
    }
    FinishBuy(shopItemId);
}

void IAPController::FinishBuy(int shopItemId) {
    engine::Log::Info("BuyShopId" + std::to_string(shopItemId));
    // The confirmation window holds -1 when it was opened without fitting options.
    if (shopItemId == -1) return;
    const Items* items = Items::instance;
    const Data::ShopItemData* item = items != nullptr ? items->GetShopItem(shopItemId) : nullptr;
    SceneController* battle = SceneController::instance;
    // The scene controller both takes the payment and holds the earned rewards, so without one the
    // purchase ends before anything is charged.
    if (item == nullptr || battle == nullptr) return;
    // Payment comes before tracking and rewards: when UseCost refuses, the player gets nothing and
    // no event is sent.
    if (!battle->UseCost(item->cost.costType, item->cost.cost)) return;
    if (!item->analyticsEventName.empty()) AnalyticsController::Track(item->analyticsEventName);
    // Amounts are added up per id, so 50 and 30 of the same id would give 80 instead of the later
    // one replacing the earlier. Rewards and gifts stay in separate maps because the battle books
    // them through separate calls.
    SceneController::RewardMap rewards, gifts;
    for (const auto& [id, n] : item->rewards)
        rewards[id] += n;
    for (const auto& [id, n] : item->gifts)
        gifts[id] += n;
    if (!rewards.empty()) battle->AddToEarnedRewards(&rewards);
    if (!gifts.empty()) battle->AddToEarnedGifts(&gifts);
    // Runs once, after both kinds have been added, so a single update covers rewards and gifts
    // together.
    if (!rewards.empty() || !gifts.empty()) battle->CheckAndUpdateEarnedRewards();
    if (!item->linkedRewardItems.empty()) {
        // The crate entry itself, wherever it stands among the linked items.
        for (const auto& [id, n] : item->linkedRewardItems)
            if (IsCrate(id)) {
                // The break limits this to the first crate found: one purchase opens at most one
                // crate window, with that entry's count.
                if (UIController::instance != nullptr) UIController::instance->ShowCrateOpenWindow(id, n);
                break;
            }
        // A loop of its own, because the break above would otherwise skip the entries after the
        // crate. Each linked id is reported, the crate's included.
        for (const auto& [id, n] : item->linkedRewardItems)
            Utils::FinishAchievement(id);
    }
}

// ---- ShopItemCtrl ----

void ShopItemCtrl::SetData(const UIBehaviourOptions* data) {
    if (data == nullptr) return;
    // IdMain is the id used to look up the card's record, while IdFirst, taken from that record's
    // itemId, is the one a click buys.
    IdMain = data->id;
    const Items* items = Items::instance;
    shopItemData = items != nullptr ? items->GetShopItem(IdMain) : nullptr;
    // The card keeps its template texts when the id is unknown, and OnClickThis ignores clicks
    // because shopItemData is null.
    if (shopItemData == nullptr) return;
    IdFirst = shopItemData->itemId;
    engine::GameObject* root = GetGameObject();
    UIFind::SetText(root, "DescriptionText", shopItemData->description);
    UIFind::SetText(root, "NameText", shopItemData->name);
    if (const Data::ResourceItemData* resource = items->GetResourceItem(shopItemData->cost.costType)) {
        SetSprite(UIFind::Child(root, "CostPanel/ResourceIcon"), resource->spriteName);
        RewardItemView::SetIcon(UIFind::Child(root, "CostPanel/ResourceIcon"), shopItemData->cost.costType);
    }
    UIFind::SetText(root, "CostPanel/CostText", std::to_string(shopItemData->cost.cost));
    SetSprite(UIFind::Child(root, "Thumb"), shopItemData->spriteName);
    // A negative discount means no offer, and the panel is then left as the template has it. A
    // discount of 20 reads "-20%", and 0 still shows the panel.
    if (shopItemData->discount >= 0 && UIFind::Child(root, "OfferPanel") != nullptr) {
        UIFind::Show(root, "OfferPanel", true);
        UIFind::SetText(root, "OfferPanel/OfferText", "-" + std::to_string(shopItemData->discount) + "%");
    }
    UIFind::Show(root, "BestDealComponent", shopItemData->isBestDeal);
    UIFind::Show(root, "HotDealComponent", shopItemData->isHotDeal);
}

void ShopItemCtrl::OnClickThis() {
    if (shopItemData == nullptr || IAPController::instance == nullptr) return;
    // Development builds skip the confirmation and buy at once. Elsewhere the prompt appears
    // unless the card is marked promptless.
    if (__Config::IsDevelopment())
        IAPController::instance->FinishBuy(IdFirst);
    else
        IAPController::instance->Buy(IdFirst, !promptless);
}

int ShopItemCtrl::GetRewardType() const {
    // Gives the id of the first reward in the container's order, or -1 when the card has no record
    // or the item has no rewards.
    if (shopItemData == nullptr || shopItemData->rewards.empty()) return -1;
    return shopItemData->rewards.begin()->first;
}

engine::UIBindings ShopItemCtrl::Bindings(ShopItemCtrl* self) {
    engine::UIBindings b;
    b.handlers["OnClickThis"] = [self] { self->OnClickThis(); };
    b.refs = {"DescriptionText", "CostPanel/CostText", "CostPanel/ResourceIcon", "Thumb"};
    return b;
}

// ---- ShopWindowTabItemCtrl ----

void ShopWindowTabItemCtrl::SetData(const UIBehaviourOptions* data) {
    const auto* o = dynamic_cast<const ShopWindowTabItemOptions*>(data);
    if (o == nullptr) return;
    setId = o->id;
    // The tab's position in the window's list of sets, which can differ from its place in the bar
    // when a set is left out.
    tabIndex = o->tabIndex;
    const Items* items = Items::instance;
    const Data::MarketItemData* list = items != nullptr ? items->GetMarketItem(setId) : nullptr;
    // A set without a market record is labelled with its number, so set 999 would read "999".
    UIFind::SetText(GetGameObject(), "Text", list != nullptr ? list->name : std::to_string(setId));
    // Sets not named here get null and keep the icon of the tab template.
    const char* icon = setId == 286    ? "ShopCoin"
                       : setId == 308  ? "ShopMaps"
                       : setId == 658  ? "ShopPacks"
                       : setId == 1001 ? "ShopFreeCoins"
                                       : nullptr;
    if (icon != nullptr) SetSprite(UIFind::Child(GetGameObject(), "Icon"), icon);
    SetSelected(o->selected);
}

void ShopWindowTabItemCtrl::SetSelected(bool selected) {
    UIFind::Show(GetGameObject(), "Selected", selected);
    // Dark on the light selected tab, light on the dark others.
    if (auto* text = UIFind::Get<engine::Text>(GetGameObject(), "Text"))
        text->color =
            selected ? engine::Color{0.16f, 0.14f, 0.09f, 1.0f} : engine::Color{0.95f, 0.92f, 0.82f, 1.0f};
}

void ShopWindowTabItemCtrl::OnClickThis() {
    if (ShopWindowCtrl* shop = GetGameObject()->GetComponentInParent<ShopWindowCtrl>())
        shop->OnSelectTab(tabIndex);
    // The tap sounds even when no shop window was found above the tab.
    if (SoundController::instance != nullptr)
        SoundController::instance->PlaySoundEffect("button_tap", false, 0.7f);
}

engine::UIBindings ShopWindowTabItemCtrl::Bindings(ShopWindowTabItemCtrl* self) {
    engine::UIBindings b;
    b.handlers["OnClickThis"] = [self] { self->OnClickThis(); };
    b.refs = {"Icon", "Text", "Selected"};
    return b;
}

// ---- ShopWindowCtrl ----

void ShopWindowCtrl::OnDestroy() {
    // Only clears the pointer if it still refers to this window, so a newer shop keeps its own.
    if (instance == this) instance = nullptr;
    // A shop destroyed without closing never leaves the battle paused.
    if (_pausedBattle && SceneController::instance != nullptr) SceneController::instance->Pause(false);
}

void ShopWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    ClosableWindowCtrl::SetOptions(std::move(opts));
    // The options were moved into the base class, so they are read back through OptionsAs. It
    // gives null for a missing or different type, and the shop then opens without sets.
    const auto* o = OptionsAs<ShopWindowOptions>();
    _sets = o != nullptr ? o->shopSets : std::vector<int>{};
    selectedShopSet = o != nullptr ? o->selectedShopSet : -1;
    Refresh();
    SceneController* battle = SceneController::instance;
    // Outside a started battle there is nothing to pause, and the flag stays unset so that
    // OnDestroy does not resume a battle this shop never stopped.
    if (battle != nullptr && battle->warStarted) {
        battle->Pause(true);
        _pausedBattle = true;
        if (WindowController::instance != nullptr) WindowController::instance->ShowCoinResourcePanel(true);
    }
}

void ShopWindowCtrl::Refresh() {
    // -1 stands for no preference and picks the first set. With an empty list it stays -1, and
    // OnSelectTab below returns without drawing.
    if (selectedShopSet == -1 && !_sets.empty()) selectedShopSet = _sets.front();
    int tab = 0;
    // Finds the index of the chosen set; an unknown set leaves 0, the first one. If a set were
    // listed twice, the later index would win.
    for (std::size_t i = 0; i < _sets.size(); ++i)
        if (_sets[i] == selectedShopSet) tab = static_cast<int>(i);
    engine::GameObject* bar = UIFind::Child(GetGameObject(), "TabComponent");
    if (bar == nullptr) return;
    // Walks a copy of the child list, since destroying a child may change the list being looped
    // over.
    for (engine::GameObject* child : std::vector<engine::GameObject*>(bar->Children()))
        engine::Destroy(child);
    // The maps tab (308) is dropped once both maps are unlocked; with just one of them unlocked it
    // stays.
    const bool mapsOpen = Utils::IsGallipoliUnlocked() && Utils::IsSommeUnlocked();
    for (std::size_t i = 0; i < _sets.size(); ++i) {
        if (_sets[i] == 308 && mapsOpen) continue;
        engine::GameObject* o = engine::UITemplate::Load("ShopTab", bar).root;
        auto* item = o != nullptr ? o->GetComponent<ShopWindowTabItemCtrl>() : nullptr;
        if (item == nullptr) continue;
        ShopWindowTabItemOptions options;
        options.id = _sets[i];
        // Keeps the index in _sets even when an earlier set was skipped. With sets 286, 308, 658
        // and 308 left out, the tabs carry 0 and 2, and a click on the second still finds 658.
        options.tabIndex = static_cast<int>(i);
        options.selected = _sets[i] == selectedShopSet;
        item->SetData(&options);
    }
    // Must follow the building of the tabs, because it marks the selected one among the bar's
    // children before drawing its items.
    OnSelectTab(tab);
}

void ShopWindowCtrl::OnSelectTab(int tabIndex) {
    // Guards the access to _sets below and also covers an empty list, for which Refresh passes 0.
    if (tabIndex < 0 || tabIndex >= static_cast<int>(_sets.size())) return;
    if (engine::GameObject* bar = UIFind::Child(GetGameObject(), "TabComponent"))
        for (engine::GameObject* child : bar->Children())
            if (auto* tab = child->GetComponent<ShopWindowTabItemCtrl>())
                tab->SetSelected(tab->tabIndex == tabIndex);
    RenderItems(_sets[static_cast<std::size_t>(tabIndex)]);
}

void ShopWindowCtrl::RenderItems(int shopSetId) {
    engine::GameObject* root = GetGameObject();
    // Hidden first on every switch, so the special section does not remain visible after leaving
    // set 658.
    UIFind::Show(root, "ShopSetItemSpecial", false);
    engine::Log::Info("List" + std::to_string(shopSetId));
    const Items* items = Items::instance;
    // Rebuilds one section: clears its cards, sets the title, then adds a card for each item of
    // the set. A section missing from the template is skipped.
    auto fill = [&](const char* section, int set) {
        engine::GameObject* list = UIFind::Child(root, std::string(section) + "/DataList");
        if (list == nullptr) return;
        for (engine::GameObject* child : std::vector<engine::GameObject*>(list->Children()))
            engine::Destroy(child);
        const Data::MarketItemData* market = items != nullptr ? items->GetMarketItem(set) : nullptr;
        UIFind::SetText(root, std::string(section) + "/TitleText", market != nullptr ? market->name : "");
        // The old cards are gone and the title is set by now. An unknown set ends with a blank
        // title and no cards, and 308 gets its title but no cards from this loop.
        if (market == nullptr || set == 308) return;
        for (int id : market->GetItems()) {
            engine::Log::Info("LIST=" + std::to_string(id));
            engine::GameObject* o = engine::UITemplate::Load("ShopItem", list).root;
            auto* card = o != nullptr ? o->GetComponent<ShopItemCtrl>() : nullptr;
            if (card == nullptr) continue;
            UIBehaviourOptions options;
            // SetData copies the id at once, so options that last for one pass of the loop are
            // enough.
            options.id = id;
            card->SetData(&options);
        }
    };
    // Set 658 fills two sections: the special one with the items of set 694, and the main one
    // below with its own.
    if (shopSetId == 658) {
        UIFind::Show(root, "ShopSetItemSpecial", true);
        fill("ShopSetItemSpecial", 694);
    }
    fill("ShopSetItemMain", shopSetId);
    _shownSet = shopSetId;
    if (auto* grid = UIFind::Get<engine::GridLayoutGroup>(root, "ShopSetItemMain/DataList")) {
        // Default card size and top padding. Sets 308, 701 and 658 use wider cells with a padding
        // of 12 instead of 69. The values are written on every call because the same grid serves
        // all tabs and would otherwise keep the size of the previous one.
        engine::Vector2 cell{215, 73};
        float top = 69;
        if (shopSetId == 308) cell = {570, 340}, top = 12;
        if (shopSetId == 701) cell = {570, 100}, top = 12;
        if (shopSetId == 658) cell = {325, 67.7f}, top = 12;
        grid->cellSize = cell;
        grid->padding.top = top;
    }
}

void ShopWindowCtrl::Close() {
    ClosableWindowCtrl::Close();
    SceneController* battle = SceneController::instance;
    // Undoes what SetOptions did for a started battle: time runs again and the coin panel is
    // hidden.
    if (battle != nullptr && battle->warStarted) {
        battle->Pause(false);
        if (WindowController::instance != nullptr) WindowController::instance->ShowCoinResourcePanel(false);
    }
    // Cleared so that OnDestroy does not resume the battle a second time, perhaps after something
    // else has paused it.
    _pausedBattle = false;
}

engine::UIBindings ShopWindowCtrl::Bindings(ShopWindowCtrl* self) {
    engine::UIBindings b;
    b.handlers["OnClickCloseButton"] = [self] { self->OnClickCloseButton(); };
    b.refs = {"TabComponent", "ShopSetItemMain", "ShopSetItemMain/DataList", "ShopSetItemSpecial",
              "ShopSetItemSpecial/DataList"};
    return b;
}

// ---- PurchaseItemWindowCtrl ----

void PurchaseItemWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    ClosableWindowCtrl::SetOptions(std::move(opts));
    const auto* o = OptionsAs<PurchaseItemWindowOptions>();
    // Kept for OnClickBuyButton. Without fitting options it is -1, which FinishBuy rejects.
    _shopItemId = o != nullptr ? o->shopItemId : -1;
    const Items* items = Items::instance;
    const Data::ShopItemData* item = items != nullptr ? items->GetShopItem(_shopItemId) : nullptr;
    if (item == nullptr) return;
    engine::GameObject* root = GetGameObject();
    UIFind::SetText(root, "Panel/DescriptionText", item->description);
    UIFind::SetText(root, "Panel/NameText", item->name);
    SetSprite(UIFind::Child(root, "Panel/Image"), item->spriteName);
    RewardItemView::SetIcon(UIFind::Child(root, "Panel/CostResourceItem/Icon"), item->cost.costType);
    UIFind::SetText(root, "Panel/CostResourceItem/CountText", std::to_string(item->cost.cost));
    engine::GameObject* panel = UIFind::Child(root, "Panel/RewardsPanel");
    if (panel == nullptr) return;
    // Clears the old entries before the crate check below, so an item without a crate does not
    // show the contents of an earlier one.
    for (engine::GameObject* child : std::vector<engine::GameObject*>(panel->Children()))
        engine::Destroy(child);
    const Data::CrateItemData* crate = items->GetCrateItem(CrateOfShopItem(_shopItemId));
    if (crate == nullptr) return;
    // Collects each kind once, guaranteed items first and random ones after. Guaranteed 148, 257
    // and random 257, 106 give 148, 257, 106. A set would remove duplicates too but lose this
    // order.
    std::vector<int> kinds;
    for (const auto& e : crate->guaranteed)
        if (std::find(kinds.begin(), kinds.end(), e.first) == kinds.end()) kinds.push_back(e.first);
    for (const auto& e : crate->randomItems)
        if (std::find(kinds.begin(), kinds.end(), e.first) == kinds.end()) kinds.push_back(e.first);
    // The preview names the kinds only: the count of 0 is a filler that stays hidden.
    for (int id : kinds)
        RewardItemView::Create(panel, id, 0, false);
}

void PurchaseItemWindowCtrl::OnClickBuyButton() {
    // Buys before closing, while the window and its item id are still there. FinishBuy reports no
    // result, so the window closes even when the payment was refused.
    if (IAPController::instance != nullptr) IAPController::instance->FinishBuy(_shopItemId);
    Close();
}

engine::UIBindings PurchaseItemWindowCtrl::Bindings(PurchaseItemWindowCtrl* self) {
    engine::UIBindings b;
    // The lambdas hold self as a plain pointer and are valid only as long as the window exists.
    b.handlers["OnClickBuyButton"] = [self] { self->OnClickBuyButton(); };
    b.handlers["OnClickCloseButton"] = [self] { self->OnClickCloseButton(); };
    b.refs = {"Panel/DescriptionText", "Panel/Image", "Panel/CostResourceItem", "Panel/RewardsPanel"};
    return b;
}
