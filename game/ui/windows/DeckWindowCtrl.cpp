/*
 * Runs the deck window, where units are picked from a ground and an air roster into the deck for a
 * mission. DeckWindowCtrl fills keyed lists with cards and slots, and those pass clicks and drops
 * back to the window they sit under. The deck itself is kept behind Utils and the slot unlocks
 * behind SceneController, so each change goes there first and the affected lists are then rebuilt
 * from it. Awake must have added the list components before SetOptions triggers the first Refresh.
 * Starting the battle takes the mission cost, closes the window and loads the campaign.
 */
#include "ui/windows/DeckWindowCtrl.h"

#include <algorithm>
#include <set>

#include "battle/SceneController.h"
#include "data/Items.h"
#include "data/MarketItemData.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITemplate.h"
#include "progress/UtilsStore.h"
#include "services/AdController.h"
#include "ui/DataListComponentCtrl.h"
#include "ui/UIController.h"
#include "ui/UIFind.h"
#include "ui/WindowController.h"
#include "ui/windows/RewardItemView.h"

namespace {

// Market items whose unit lists make up the two rosters; they also decide the card order in the
// deck row.
constexpr int kGroundRoster = 159;
constexpr int kAirRoster = 645;

// A missing list counts as empty, so its panel is simply drawn without cards.
std::vector<int> Roster(int id) {
    const Items* items = Items::instance;
    const Data::MarketItemData* list = items != nullptr ? items->GetMarketItem(id) : nullptr;
    return list != nullptr ? list->GetItems() : std::vector<int>{};
}

// Rows of a keyed list in roster order, the others after them in their earlier order.
void OrderBy(DataListComponentCtrl* list, int roster) {
    if (list == nullptr) return;
    const std::vector<int> ids = Roster(roster);
    // Goes backwards because each row is moved to the very front. For ids 3, 5, 8 it moves 8, then
    // 5, then 3, which leaves 3, 5, 8. Ids without an active row are skipped.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        if (UIBehaviour* row = list->GetItem(*it); row != nullptr && row->GetGameObject()->ActiveSelf())
            row->GetGameObject()->SetAsFirstSibling();
}

// The type says where a card stands, and the names mislead: _RenderRoster passes DECK_ITEM for
// cards in the rosters, and RenderDeckItems passes UNIT_ITEM for cards in the deck row.
std::shared_ptr<UIBehaviourOptions> Card(int id, int type) {
    auto o = std::make_shared<DeckContentItemOptions>();
    o->id = id;
    o->type = type;
    return o;
}

bool Contains(const std::vector<int>& v, int id) {
    return std::find(v.begin(), v.end(), id) != v.end();
}

void Message(const std::string& text) {
    if (UIController::instance != nullptr) UIController::instance->ShowMessageWindow(text, 2.0f);
}

}  // namespace

// ---- DeckContentItemCtrl ----

void DeckContentItemCtrl::SetData(const UIBehaviourOptions* data) {
    const auto* o = dynamic_cast<const DeckContentItemOptions*>(data);
    if (o == nullptr) return;
    itemId = o->id;
    // A value that is neither DECK_ITEM nor EMPTY is treated as UNIT_ITEM, so type always holds
    // one of the three.
    type = o->type == DECK_ITEM ? DECK_ITEM : o->type == EMPTY ? EMPTY : UNIT_ITEM;
    itemData = Items::instance != nullptr ? Items::instance->GetSceneItemById(itemId) : nullptr;
    Refresh();
}

void DeckContentItemCtrl::Refresh() {
    engine::GameObject* root = GetGameObject();
    UIFind::Show(root, "BG", true);
    // A blank card hides its whole background and needs nothing else. BG is switched on above
    // because an earlier refresh may have left it hidden.
    if (type == EMPTY && itemId == -1) {
        UIFind::Show(root, "BG", false);
        return;
    }
    // All badges are switched off first, so a card whose unit is unknown or has changed shows none
    // left from before.
    UIFind::Show(root, "LockImage", false);
    UIFind::Show(root, "NewIndicator", false);
    UIFind::Show(root, "UpgradeIndicator", false);
    UIFind::Show(root, "LevelPanel", false);
    const Items* items = Items::instance;
    const Data::SceneItemData* unit = items != nullptr ? items->GetSceneItemById(itemId) : nullptr;
    if (unit != nullptr) {
        if (auto* thumb = UIFind::Get<engine::Image>(root, "Thumb")) {
            if (const engine::Sprite* s = engine::UISprites::Find(unit->renderData.thumbName)) {
                thumb->sprite = *s;
                thumb->color = engine::Color::White();
            }
        }
        UIFind::SetText(root, "NameText", unit->name);
        UIFind::Show(root, "LockImage", Utils::IsItemLocked(itemId));
        // New means that the unit can be hired but has not been yet.
        UIFind::Show(root, "NewIndicator", Utils::IsTroopUnlocked(itemId) && !Utils::IsTroopHired(itemId));
        // Upgrade and level badges belong to the deck row only; roster cards never show them.
        // items cannot be null here, because unit was found through it.
        if (type == UNIT_ITEM && Utils::IsTroopHired(itemId))
            UIFind::Show(root, "UpgradeIndicator", Contains(items->GetUpgradeAvailableUnits(), itemId));
        const int level = Utils::GetItemLevel(itemId);
        if (type == UNIT_ITEM && level > 0) {
            UIFind::Show(root, "LevelPanel", true);
            UIFind::SetText(root, "LevelPanel/LevelText", std::to_string(level));
        }
    }
    UIFind::Show(root, "Thumb", type != EMPTY);
    // The tick of a roster card is taken from the stored deck on each refresh, which brings
    // isSelected back in line with it.
    if (type == DECK_ITEM) SetSelected(Contains(Utils::GetDeck(), itemId));
}

// Changes the flag and the tick only. The caller updates the deck itself, and does so first, so
// that a refused change leaves the card as it was.
void DeckContentItemCtrl::SetSelected(bool selected) {
    isSelected = selected;
    UIFind::Show(GetGameObject(), "ToggleGraphic", selected);
}

void DeckContentItemCtrl::OnClickThis() {
    // A click that arrives while the card is being dragged is ignored, so that one gesture does
    // not act twice.
    if (_dragged) return;
    if (DeckWindowCtrl* window = GetGameObject()->GetComponentInParent<DeckWindowCtrl>())
        window->OnClickItem(this);
}

void DeckContentItemCtrl::OnBeginDrag(engine::PointerEventData& e) {
    UIBehaviour::OnBeginDrag(e);
    _dragged = true;
}

void DeckContentItemCtrl::OnDrag(engine::PointerEventData& e) {
    UIBehaviour::OnDrag(e);
}

void DeckContentItemCtrl::OnEndDrag(engine::PointerEventData& e) {
    UIBehaviour::OnEndDrag(e);
    // Cleared before the early returns below, otherwise a drop without a window or canvas would
    // leave the card deaf to clicks.
    _dragged = false;
    DeckWindowCtrl* window = GetGameObject()->GetComponentInParent<DeckWindowCtrl>();
    auto* row = window != nullptr ? UIFind::Get<engine::RectTransform>(window->GetGameObject(), "DeckPanel")
                                  : nullptr;
    engine::Canvas* canvas = row != nullptr ? row->GetCanvas() : nullptr;
    if (canvas == nullptr) return;
    // The pointer position is in screen units while the row tests canvas points, hence the
    // conversion.
    const bool onRow = row->ContainsCanvasPoint(canvas->ScreenToCanvas(e.position));
    const bool inDeck = Contains(Utils::GetDeck(), itemId);
    // A drag means what a tap would only where it moves a card onto the row or off it.
    if ((type == DECK_ITEM && onRow && !inDeck) || (type == UNIT_ITEM && !onRow && inDeck)) {
        // A card dragged off the row is removed directly, because OnClickItem would open the
        // troops window for a UNIT_ITEM. A roster card dropped on the row does go through
        // OnClickItem, so locked and unhired units are handled as they are for a tap.
        if (type == UNIT_ITEM) {
            // Refresh clears the list this card belongs to, so nothing may use the card's members
            // after it. The full redraw is needed to take the tick off the unit's roster card as
            // well.
            if (Utils::RemoveFromDeck(itemId)) window->Refresh();
        } else {
            window->OnClickItem(this);
        }
    }
}

engine::UIBindings DeckContentItemCtrl::Bindings(DeckContentItemCtrl* self) {
    engine::UIBindings b;
    b.handlers["OnClickThis"] = [self] { self->OnClickThis(); };
    b.refs = {"BG",
              "Thumb",
              "ToggleGraphic",
              "LockImage",
              "NewIndicator",
              "UpgradeIndicator",
              "LevelPanel",
              "LevelPanel/LevelText"};
    return b;
}

// ---- SlotItemCtrl ----

void SlotItemCtrl::SetData(const UIBehaviourOptions* data) {
    const auto* o = dynamic_cast<const SlotItemOptions*>(data);
    if (o == nullptr) return;
    _id = o->id;
    _mission = o->mission;
    // Copied because OnClickThis needs the purchase flags and the mission later, when the caller's
    // options may be gone.
    _options = *o;
    engine::GameObject* root = GetGameObject();
    UIFind::Show(root, "NormalPanel", true);
    UIFind::Show(root, "PurchaseByAdsPanel", o->isPurchaseByAdsItem);
    UIFind::Show(root, "PurchaseByCoinPanel", o->isPurchaseByCoinItem);
    // A coin offer replaces the normal panel, while an ad offer is shown together with it. Without
    // a SceneController the price keeps whatever the template holds.
    if (o->isPurchaseByCoinItem) {
        UIFind::Show(root, "NormalPanel", false);
        if (SceneController::instance != nullptr) {
            const Data::CostData cost = SceneController::instance->GetSlotPurchaseCost(_mission);
            UIFind::SetText(root, "PurchaseByCoinPanel/PurchaseCostResourceItem/CountText",
                            std::to_string(cost.cost));
            RewardItemView::SetIcon(UIFind::Child(root, "PurchaseByCoinPanel/PurchaseCostResourceItem/Icon"),
                                    cost.costType);
        }
    }
}

void SlotItemCtrl::OnClickThis() {
    DeckWindowCtrl* window = GetGameObject()->GetComponentInParent<DeckWindowCtrl>();
    if (_options.isPurchaseByAdsItem) {
        if (AdController::instance == nullptr) return;
        // The callback runs later, when the window may have been closed, so it holds a Ref and
        // asks it for the window again instead of keeping the bare pointer.
        engine::Ref<DeckWindowCtrl> target = window;
        AdController::instance->ShowRewardAd(
            [target] {
                if (DeckWindowCtrl* w = target.Get()) w->UnlockSlotsByAds();
            },
            this);
    } else if (_options.isPurchaseByCoinItem) {
        SceneController* battle = SceneController::instance;
        if (battle == nullptr) return;
        // The price is asked for again at the click and not taken from the label, so the charge is
        // the one in force now. A failed UseCost unlocks nothing.
        const Data::CostData cost = battle->GetSlotPurchaseCost(_mission);
        if (battle->UseCost(cost.costType, cost.cost) && window != nullptr) window->UnlockSlotsByPurchase();
    }
}

engine::UIBindings SlotItemCtrl::Bindings(SlotItemCtrl* self) {
    engine::UIBindings b;
    b.handlers["OnClickThis"] = [self] { self->OnClickThis(); };
    b.refs = {"NormalPanel", "PurchaseByAdsPanel", "PurchaseByCoinPanel",
              "PurchaseByCoinPanel/PurchaseCostResourceItem"};
    return b;
}

// ---- DeckWindowCtrl ----

void DeckWindowCtrl::Awake() {
    // The render methods look these components up by the same paths and quietly skip a list that
    // has none, so a path changed here has to change there too.
    for (const char* path : {"TroopsDataList", "AirUnitsDataList", "DeckPanel/SlotItemsPanel",
                             "DeckPanel/SlotPurchaseItemsPanel", "DeckPanel/DeckDataList"})
        if (engine::GameObject* o = UIFind::Child(GetGameObject(), path))
            o->AddComponent<DataListComponentCtrl>();
}

void DeckWindowCtrl::OnDestroy() {
    // Another deck window may have set the pointer since; only its current owner clears it.
    if (instance == this) instance = nullptr;
}

void DeckWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    instance = this;
    _slotCount = Items::instance != nullptr ? Items::instance->troopsSlots : 0;
    // The mission is read before the options are moved into the base class, since opts is empty
    // after that. Options of another type give mission 0.
    const auto* o = dynamic_cast<const DeckWindowOptions*>(opts.get());
    _selectedMission = o != nullptr ? o->mission : 0;
    ClosableWindowCtrl::SetOptions(std::move(opts));
    Refresh();
    if (AdController::instance != nullptr) AdController::instance->Hidebanner();
    UIFind::SetText(GetGameObject(), "MissionText", "MISSION " + std::to_string(_selectedMission));
}

// Redraws all the lists. Use it when roster ticks may have changed; the narrower render methods
// are enough for slots or the deck row alone.
void DeckWindowCtrl::Refresh() {
    RenderUnitItems();
    RenderAirUnitItems();
    RenderSlotItems();
    RenderDeckItems();
}

void DeckWindowCtrl::_RenderRoster(const char* path, int roster) {
    auto* list = UIFind::Get<DataListComponentCtrl>(GetGameObject(), path);
    if (list == nullptr) return;
    // Cleared first, so a repeated render replaces the cards instead of adding to them.
    list->Clear();
    DataListComponentOptions options;
    options.prefab = "DeckContentItem";
    for (int id : Roster(roster))
        options.list.push_back(Card(id, DeckContentItemCtrl::DECK_ITEM));
    list->SetData(&options);
    // Puts the rows into roster order once the list has created them; before SetData there would
    // be nothing to move.
    OrderBy(list, roster);
}

void DeckWindowCtrl::RenderUnitItems() {
    _RenderRoster("TroopsDataList", kGroundRoster);
}

void DeckWindowCtrl::RenderAirUnitItems() {
    _RenderRoster("AirUnitsDataList", kAirRoster);
}

void DeckWindowCtrl::RenderSlotItems() {
    engine::GameObject* root = GetGameObject();
    if (auto* slots = UIFind::Get<DataListComponentCtrl>(root, "DeckPanel/SlotItemsPanel")) {
        slots->Clear();
        DataListComponentOptions options;
        options.prefab = "SlotItem";
        // One plain slot for each of _slotCount, with ids from 0; neither purchase flag is set, so
        // clicking one does nothing.
        for (int i = 0; i < _slotCount; ++i) {
            auto o = std::make_shared<SlotItemOptions>();
            o->id = i;
            o->mission = _selectedMission;
            options.list.push_back(o);
        }
        slots->SetData(&options);
    }
    if (auto* offers = UIFind::Get<DataListComponentCtrl>(root, "DeckPanel/SlotPurchaseItemsPanel")) {
        offers->Clear();
        DataListComponentOptions options;
        options.prefab = "SlotItem";
        const SceneController* battle = SceneController::instance;
        // Ids run on over the offers actually made: with both open, the ad offer is 0 and the coin
        // offer 1; once the ad slot is unlocked, the coin offer becomes 0. Without a battle
        // controller no offer is made.
        int next = 0;
        if (battle != nullptr && !battle->War().slotUnlockedByAds) {
            auto o = std::make_shared<SlotItemOptions>();
            o->id = next++;
            o->mission = _selectedMission;
            o->isPurchaseByAdsItem = true;
            options.list.push_back(o);
        }
        if (battle != nullptr && !battle->War().slotUnlockedByPurchase) {
            auto o = std::make_shared<SlotItemOptions>();
            o->id = next++;
            o->mission = _selectedMission;
            o->isPurchaseByCoinItem = true;
            options.list.push_back(o);
        }
        offers->SetData(&options);
    }
}

void DeckWindowCtrl::RenderDeckItems() {
    auto* list = UIFind::Get<DataListComponentCtrl>(GetGameObject(), "DeckPanel/DeckDataList");
    if (list == nullptr) return;
    list->Clear();
    DataListComponentOptions options;
    options.prefab = "DeckContentItem";
    for (int id : Utils::GetDeck())
        options.list.push_back(Card(id, DeckContentItemCtrl::UNIT_ITEM));
    list->SetData(&options);
    // Each call moves its units to the front, so the air units go first and the ground units,
    // moved last, end up ahead of them.
    OrderBy(list, kAirRoster);
    OrderBy(list, kGroundRoster);
}

// A locked roster card only gives a message, a hired one goes into or out of the deck, and
// everything else opens the small troops window: an unlocked unit not hired yet, or any card in
// the deck row.
void DeckWindowCtrl::OnClickItem(DeckContentItemCtrl* card) {
    if (card == nullptr) return;
    const int u = card->itemId;
    if (card->type == DeckContentItemCtrl::DECK_ITEM && !Utils::IsTroopUnlocked(u)) {
        Message("Locked!");
        return;
    }
    if (card->type == DeckContentItemCtrl::DECK_ITEM && Utils::IsTroopHired(u)) {
        // The tick follows only when the deck accepted the change. If AddToDeck refuses, the
        // second branch is not taken either, because the card is still unselected.
        if (!card->isSelected && Utils::AddToDeck(u))
            card->SetSelected(true);
        else if (card->isSelected && Utils::RemoveFromDeck(u))
            card->SetSelected(false);
        // Only the deck row is rebuilt; the clicked roster card already shows its new state.
        RenderDeckItems();
        return;
    }
    if (UIController::instance != nullptr)
        UIController::instance->ShowTroopsWindowMini(u);
}

void DeckWindowCtrl::OnClickBattleButton() {
    // Once the window is closing, further clicks are dropped, so a quick second click cannot pay
    // the mission cost again.
    if (isClosing || Items::instance == nullptr) return;
    SceneController* battle = SceneController::instance;
    // Payment comes before any other step: if it fails, the window stays open and no campaign is
    // loaded.
    if (battle == nullptr || !battle->UseCost(257, Items::instance->missionCost)) return;
    if (WindowController::instance != nullptr && WindowController::instance->showArrowback != nullptr)
        WindowController::instance->showArrowback->SetActive(false);
    // _selectedMission is still read after this call, so the code relies on Close not deleting the
    // window at once.
    Close();
    engine::Log::Info("mission" + std::to_string(_selectedMission));
    // Stored ahead of LoadCampaign, so the value is already in place while the campaign loads.
    engine::Prefs::SetInt("PlayingLevel", _selectedMission);
    battle->LoadCampaign(_selectedMission);
}

// Closing this window comes first, then the missions window takes its place.
void DeckWindowCtrl::OnClickBackButton() {
    Close();
    if (UIController::instance != nullptr) UIController::instance->ShowMissionsWindow();
}

// Reached from the ad callback. The unlock has to be recorded before the redraw, because
// RenderSlotItems reads the War flags to decide which offers remain; the rosters do not depend on
// them.
void DeckWindowCtrl::UnlockSlotsByAds() {
    if (SceneController::instance != nullptr) SceneController::instance->UnlockSlotByAds();
    RenderSlotItems();
    RenderDeckItems();
}

// The caller has already taken the cost, so this only records the unlock and redraws the slots and
// the deck row.
void DeckWindowCtrl::UnlockSlotsByPurchase() {
    if (SceneController::instance != nullptr) SceneController::instance->UnlockSlotByPurchase();
    RenderSlotItems();
    RenderDeckItems();
}

engine::UIBindings DeckWindowCtrl::Bindings(DeckWindowCtrl* self) {
    engine::UIBindings b;
    // Both handlers capture the bare window pointer and must not outlive it.
    b.handlers["OnClickBattleButton"] = [self] { self->OnClickBattleButton(); };
    b.handlers["OnClickBackButton"] = [self] { self->OnClickBackButton(); };
    b.refs = {"TroopsDataList",           "AirUnitsDataList",
              "DeckPanel/SlotItemsPanel", "DeckPanel/SlotPurchaseItemsPanel",
              "DeckPanel/DeckDataList",   "DeckPanel"};
    return b;
}
