// The openers of the meta-game's windows: each fills its options and hands the window's template to
// the window manager. Without a window manager (headless runs, the battle harness) nothing opens.
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIController.h"
#include "ui/WindowController.h"
#include "ui/windows/CollectRewardsWindowCtrl.h"
#include "ui/windows/CrateOpenWindowCtrl.h"
#include "ui/windows/DeckWindowCtrl.h"
#include "ui/windows/MissionsWindowCtrl.h"
#include "ui/windows/ShopWindowCtrl.h"
#include "ui/windows/TroopsWindowCtrl.h"

namespace {

// The type parameter gives each opener its window's own fields; noQueue is set for all of them.
template <class T = ClosableWindowOptions>
std::shared_ptr<T> Options() {
    auto o = std::make_shared<T>();
    o->noQueue = true;
    return o;
}

// Null without a window manager. The openers below ignore the result and check the manager again
// before touching its shared panels.
ClosableWindowCtrl* Show(const std::string& prefab, std::shared_ptr<ClosableWindowOptions> options) {
    WindowController* wc = WindowController::instance;
    if (wc == nullptr) return nullptr;
    return wc->ShowWindow(prefab, std::move(options));
}

}  // namespace

void UIController::ShowMainMenuWindow() {
    auto o = Options();
    o->showBG = o->showBackButton = o->showCoinResourcePanel = true;
    o->showCashResourcePanel = o->showFuelResourcePanel = o->showTruckContainer = true;
    o->singleton = "main_menu_window";
    Show("MainMenuWindow", o);
    // The menu hides the shared back button itself. The cash and fuel flags are not acted on: the
    // shared cash and fuel counters stay hidden, so nothing of the menu is left over the next window.
    if (WindowController* wc = WindowController::instance; wc != nullptr && wc->BackButton != nullptr)
        wc->BackButton->SetActive(false);
}

void UIController::ShowMissionsWindow() {
    auto o = Options<MissionsWindowOptions>();
    o->showBackButton = true;
    Show("MissionsWindow", o);
    // Runs after Show because the options request the back button, which the map then hides
    // together with the whole resource panel. Hiding them first could be undone by the opening.
    if (WindowController* wc = WindowController::instance) {
        if (wc->ResourcePanel != nullptr) wc->ResourcePanel->GetGameObject()->SetActive(false);
        if (wc->BackButton != nullptr) wc->BackButton->SetActive(false);
    }
}

void UIController::ShowLocationsWindow() {
    auto o = Options<MissionsWindowOptions>();
    o->showBG = o->showBackButton = o->showHomeButton = true;
    o->showCashResourcePanel = o->showFuelResourcePanel = true;
    o->singleton = "missions_window";
    // The template is the one the missions window uses; this flag is what asks it for the
    // locations view.
    o->isLocationsMode = true;
    Show("MissionsWindow", o);
}

void UIController::ShowMissionLoadingWindow(int mission) {
    // Asks for a background but no back or home button, so the options offer no way out while the
    // mission loads.
    auto o = Options<MissionLoadingWindowOptions>();
    o->showBG = true;
    o->singleton = "mission_loading_window";
    o->mission = mission;
    Show("MissionLoadingWindow", o);
}

// The map closes first in either case. With the troops window open it stays closed and the troops
// are rebuilt in place; otherwise ShowMissionsWindow opens it again with fresh contents.
void UIController::AfterRankUp() {
    if (MissionsWindowCtrl* map = MissionsWindowCtrl::instance; map != nullptr && map->IsActive())
        map->Close();
    if (DeckWindowCtrl* deck = DeckWindowCtrl::instance; deck != nullptr && deck->IsActive()) deck->Close();
    if (TroopsWindowCtrl* troops = TroopsWindowCtrl::instance; troops != nullptr && troops->IsActive()) {
        troops->Init();
        // ShowTroopsWindow switched this button off when it opened the window; after the rebuild
        // it is switched on.
        if (WindowController* wc = WindowController::instance; wc != nullptr && wc->BackButton != nullptr)
            wc->BackButton->SetActive(true);
    } else {
        ShowMissionsWindow();
    }
    // Stands outside the choice above, so an open truck window is refreshed whether the troops
    // were rebuilt or the map reopened.
    if (TruckWindowCtrl* truck = TruckWindowCtrl::instance; truck != nullptr && truck->IsActive())
        truck->Init();
}

void UIController::ShowDeckWindow(int mission) {
    // An open deck belongs to the mission it was opened for, so it is closed before one for the
    // new mission is requested.
    if (DeckWindowCtrl::instance != nullptr && DeckWindowCtrl::instance->IsActive())
        DeckWindowCtrl::instance->Close();
    auto o = Options<DeckWindowOptions>();
    o->showBG = o->showBackButton = true;
    o->mission = mission;
    Show("DeckWindow", o);
}

void UIController::ShowShopWindow(int shopSetId, std::vector<int> shopSets, int itemFilter) {
    auto o = Options<ShopWindowOptions>();
    o->showBG = o->showBackButton = o->showCoinResourcePanel = true;
    o->isOverAnotherWindow = o->popupOverlay = true;
    o->selectedShopSet = shopSetId;
    // An empty list stands for the standard four sets: a call with only 286 offers 286, 1001, 658
    // and 308, with 286 selected. A list given by the caller replaces them entirely, and the
    // selected set is not checked against it.
    o->shopSets = shopSets.empty() ? std::vector<int>{286, 1001, 658, 308} : std::move(shopSets);
    // Passed on unchanged, including the default of -1.
    o->filterItemId = itemFilter;
    Show("ShopWindow", o);
}

void UIController::ShowPurchaseItemWindow(int shopItemId) {
    auto o = Options<PurchaseItemWindowOptions>();
    // Lies over the current window and requests no background, buttons or counters of its own.
    o->isOverAnotherWindow = o->popupOverlay = true;
    o->shopItemId = shopItemId;
    Show("PurchaseItemWindow", o);
}

void UIController::ShowCollectRewardsWindow() {
    auto o = Options<CollectRewardsWindowOptions>();
    // Unlike the shop, purchase and crate windows, this one does not ask for the popup overlay.
    o->isOverAnotherWindow = true;
    Show("CollectRewardsWindow", o);
}

void UIController::ShowCrateOpenWindow(int crateId, int count) {
    auto o = Options<CrateOpenWindowOptions>();
    o->isOverAnotherWindow = o->popupOverlay = true;
    // Neither the crate nor the count is checked here, so zero or an unknown id reaches the window
    // as given.
    o->crateId = crateId;
    o->count = count;
    Show("CrateOpenWindow", o);
}
