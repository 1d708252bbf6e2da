// The openers of the windows around the battles.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "ui/UIController.h"
#include "ui/WindowController.h"
#include "ui/windows/DailyRewardsWindowCtrl.h"
#include "ui/windows/OtherGamesWindowCtrl.h"
#include "ui/windows/ProfileWindowCtrl.h"
#include "ui/windows/RateAppWindowCtrl.h"
#include "ui/windows/SettingsWindowCtrl.h"
#include "ui/windows/TroopsWindowCtrl.h"

namespace {

// Serves windows that need no fields beyond the common ones; a window with its own options type
// builds them itself, since the object made here is only the base type.
std::shared_ptr<ClosableWindowOptions> Chrome(bool bg, bool back, bool home, const char* singleton = "",
                                              const char* title = "") {
    auto o = std::make_shared<ClosableWindowOptions>();
    o->noQueue = true;
    o->showBG = bg;
    o->showBackButton = back;
    o->showHomeButton = home;
    o->singleton = singleton;
    o->title = title;
    return o;
}

// Only switches the three counters on and touches no other flag, so it can run before or after the
// rest of the options are filled.
void Resources(ClosableWindowOptions& o) {
    o.showCashResourcePanel = o.showCoinResourcePanel = o.showFuelResourcePanel = true;
}

// Without a window manager the options are simply dropped and nothing opens. The result of
// ShowWindow is not passed on, so openers here cannot tell whether a window appeared.
void Show(const char* windowTemplate, std::shared_ptr<ClosableWindowOptions> options) {
    if (WindowController::instance != nullptr)
        WindowController::instance->ShowWindow(windowTemplate, std::move(options));
}

}  // namespace

void UIController::ShowCustomBattleWindow() {
    Show("CustomBattleWindow", Chrome(true, true, false, "custom_battle_window"));
}

void UIController::ShowDailyRewardsWindow() {
    auto o = std::make_shared<DailyRewardsWindowOptions>();
    o->noQueue = o->showBG = o->showBackButton = o->showHomeButton = true;
    o->singleton = "daily_rewards";
    Resources(*o);
    // The pointer converts to the base options type but still owns the full derived object, so the
    // window's own fields travel with it.
    Show("DailyRewardsWindow", o);
}

void UIController::ShowTroopsWindow(const std::string& fromWindow) {
    engine::Log::Info("SHOWTROOPSWINDOW");
    auto o = std::make_shared<TroopsWindowOptions>();
    o->noQueue = o->showBG = o->showBackButton = true;
    o->singleton = "units_window";
    o->isMiniWindow = false;
    o->fromWindow = fromWindow;
    Show("TroopsWindow", o);
    // Has to follow Show: the options ask for the back button, so hiding it earlier could be
    // undone by the opening itself.
    if (WindowController::instance != nullptr && WindowController::instance->BackButton != nullptr)
        WindowController::instance->BackButton->SetActive(false);
}

void UIController::ShowTroopsWindowMini(int itemId) {
    auto o = std::make_shared<TroopsWindowOptions>();
    o->noQueue = o->showBG = o->showBackButton = o->showCoinResourcePanel = true;
    // The mini version lies over the window that is open, unlike the full one, and starts from one
    // selected item instead of a source window.
    o->isOverAnotherWindow = o->popupOverlay = true;
    o->isMiniWindow = true;
    o->selectedItemId = itemId;
    Show("TroopsWindowMini", o);
}

void UIController::ShowTruckWindow() {
    auto o = Chrome(false, true, true, "truck_window");
    o->showCoinResourcePanel = o->showTruckContainer = true;
    // Adds the cash and fuel counters to the coin counter already requested.
    Resources(*o);
    Show("TruckWindow", o);
}

void UIController::ShowSettingsWindow() {
    auto o = std::make_shared<SettingsWindowOptions>();
    o->noQueue = o->showBG = o->showBackButton = o->showHomeButton = true;
    o->title = "SETTINGS";
    Show("SettingsWindow", o);
}

void UIController::ShowFeedbackWindow() {
    auto o = std::make_shared<FeedbackWindowOptions>();
    o->noQueue = o->showBG = o->showBackButton = o->showHomeButton = true;
    o->singleton = "feedback_window";
    o->title = "FEEDBACK";
    Show("FeedbackWindow", o);
}

void UIController::ShowProfileWindow() {
    // Shares the feedback window's options type; the template, singleton key and title are what
    // differ.
    auto o = std::make_shared<FeedbackWindowOptions>();
    o->noQueue = o->showBG = o->showBackButton = o->showHomeButton = true;
    o->singleton = "profile_window";
    o->title = "PROFILE";
    Show("ProfileWindow", o);
}

void UIController::ShowLoginWindow() {
    // Background only: neither a back nor a home button is requested.
    Show("LoginWindow", Chrome(true, false, false));
}

namespace {

// Over the current window, with no chrome of its own.
template <class Options = ClosableWindowOptions>
std::shared_ptr<Options> Over(bool resources) {
    // Templated so that a caller gets its own options type back and can still set fields on it, as
    // the other games window does with its id.
    auto o = std::make_shared<Options>();
    o->noQueue = o->isOverAnotherWindow = true;
    if (resources) Resources(*o);
    return o;
}

}  // namespace

void UIController::ShowRateAppWindow() {
    Show("RateAppWindow", Over<RateAppWindowOptions>(false));
}

void UIController::ShowShareAppWindow() {
    Show("ShareAppWindow", Over<ShareAppWindowOptions>(true));
}

void UIController::ShowSocialMediaWindow() {
    Show("SocialMediaWindow", Over(false));
}

void UIController::ShowOtherGamesWindow(int otherGameId) {
    auto o = Over<OtherGamesWindowOptions>(true);
    o->id = otherGameId;
    Show("OtherGamesWindow", o);
}

void UIController::ShowFuelRewardAdWindow() {
    // Same options type as the rate window, but with the resource counters shown.
    Show("FuelRewardAdWindow", Over<RateAppWindowOptions>(true));
}

void UIController::ShowPVPWindow() {
    Show("PVPWindow", Over(false));
}
