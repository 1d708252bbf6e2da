/*
 * Runs the main menu: which buttons the player has earned, the switch between the menu and
 * settings panels, and what each button does. Awake() subscribes to profile and fuel changes,
 * SetOptions() fills the window and sets the sound toggles from the store, and Bindings() ties
 * handler names to actions. Refresh() recomputes the buttons from the number of wins in the first
 * location and from stored flags, so a change in those shows only when it runs again. Widgets are
 * looked up by path under the window's root at each use, so the path strings have to match the
 * layout.
 */
#include "ui/windows/MainMenuWindowCtrl.h"

#include <cstdlib>

#include "battle/BattleEvents.h"
#include "data/Config.h"
#include "data/Items.h"
#include "data/MarketItemData.h"
#include "data/ShopRecords.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/platform/LinkOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "presentation/SoundController.h"
#include "progress/LocalStore2.h"
#include "progress/ProgressEvents.h"
#include "progress/UtilsStore.h"
#include "services/AdController.h"
#include "services/AnalyticsController.h"
#include "ui/UIController.h"
#include "ui/UIFind.h"
#include "ui/WindowController.h"

namespace {
// Id of the market item whose GetItems() gives the ids of the other games to promote, in the order
// they are offered.
constexpr int kOtherGamesList = 703;

// Links are settings of the build (environment), unset by default: then nothing opens.
void OpenSetting(const char* name) {
    // A variable that is set but empty counts as unset. The null test has to come first, since
    // getenv returns null for a missing name.
    const char* link = std::getenv(name);
    if (link == nullptr || *link == '\0') {
        engine::Log::Info(std::string("No link set in ") + name + "; nothing opens");
        return;
    }
    if (engine::LinkOpener* opener = engine::LinkOpener::Current()) opener->Open(link);
}
}  // namespace

void MainMenuWindowCtrl::Awake() {
    _events.AddWhileInstance(ProgressEvents::OnChangePlayerProfile, this, [this] { RefreshPlayerProfile(); });
    _events.AddWhileInstance(BattleEvents::OnFuelChanged, this, [this] { RefreshFuel(); });
    // Published at once so the followers above work for a bare menu too; set-up publishes again.
    instance = this;
    // Each toggle gets its Checkmark child as its graphic, and the mark is matched to IsOn() at
    // once so that it is right before the first change. A toggle or mark that is not found is
    // skipped.
    for (const char* path : {"SettingsPanel/SoundEffectsOnToggle", "SettingsPanel/SoundEffectsOffToggle",
                             "SettingsPanel/MusicOnToggle", "SettingsPanel/MusicOffToggle"})
        if (auto* t = UIFind::Get<engine::Toggle>(GetGameObject(), path)) {
            t->graphic = UIFind::Child(t->GetGameObject(), "Checkmark");
            if (engine::GameObject* mark = t->graphic.Get()) mark->SetActive(t->IsOn());
        }
}

// The event callbacks capture this, so they are dropped before the menu goes. The instance is
// cleared only if it is still this menu, because a newer one may have taken its place.
void MainMenuWindowCtrl::OnDestroy() {
    _events.Clear();
    if (instance == this) instance = nullptr;
}

// Runs on Refresh() and on each fuel change. The offer shows with 0 or 1 fuel and goes away at 2.
void MainMenuWindowCtrl::RefreshFuel() {
    shownFuel = Utils::GetFuelCount();
    // The fuel-for-ad offer follows the count.
    UIFind::Show(GetGameObject(), "MenuPanel/SideColumn/FuelRewardAdButton", shownFuel < 2);
}

void MainMenuWindowCtrl::RefreshPlayerProfile() {
    shownRank = Utils::GetCurrentRank();
    RefreshUserProfile();
}

// Refresh() comes before the toggles and isInitialized is set last: until then the sound handlers
// return before they reach the sound manager. Without a store both sounds count as on, so the on
// toggles are set and the off toggles cleared.
void MainMenuWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    instance = this;
    ClosableWindowCtrl::SetOptions(std::move(opts));
    if (SoundController::instance != nullptr) SoundController::instance->PlayBGMIfNotExists();
    Refresh();
    const LocalStore2* store = LocalStore2::instance;
    // Set before the menu counts as initialised, so the sound manager does not hear it.
    if (auto* t = UIFind::Get<engine::Toggle>(GetGameObject(), "SettingsPanel/SoundEffectsOffToggle"))
        t->SetIsOn(store != nullptr && !store->storeData.isSoundEffectsOn, false);
    if (auto* t = UIFind::Get<engine::Toggle>(GetGameObject(), "SettingsPanel/SoundEffectsOnToggle"))
        t->SetIsOn(store == nullptr || store->storeData.isSoundEffectsOn, false);
    if (auto* t = UIFind::Get<engine::Toggle>(GetGameObject(), "SettingsPanel/MusicOffToggle"))
        t->SetIsOn(store != nullptr && !store->storeData.isMusicOn, false);
    if (auto* t = UIFind::Get<engine::Toggle>(GetGameObject(), "SettingsPanel/MusicOnToggle"))
        t->SetIsOn(store == nullptr || store->storeData.isMusicOn, false);
    isInitialized = true;
}

// Shows the menu panel first, so calling this from the settings also leaves them. Each button then
// has its own threshold of wins, some joined with a flag that hides it once its job is done.
// Without a store the rating and social flags count as not done.
void MainMenuWindowCtrl::Refresh() {
    ShowMenuPanel();
    engine::GameObject* root = GetGameObject();
    UIFind::Show(root, "MenuPanel/SideColumn/GPGLoginButton", false);
    UIFind::Show(root, "MenuPanel/SideColumn/DiscordButton", false);
    RefreshFuel();
    RefreshUserProfile();

    // With 20 wins, for example, the shop, troops, truck and sandbox buttons show, and the PVP and
    // share buttons too unless their flags are set; locations and social media wait for the 25th
    // win, as w > 24 asks.
    const int w = Utils::GetLocation1Wins();
    const LocalStore2* store = LocalStore2::instance;
    const bool rated = store != nullptr && store->storeData.ratedApp;
    const bool followsAll = store != nullptr && store->storeData.facebookSubscribed &&
                            store->storeData.youtubeSubscribed && store->storeData.instagramSubscribed;
    UIFind::Show(root, "MenuPanel/MainRow/ShopButton", w > 6);
    UIFind::Show(root, "MenuPanel/MainRow/TroopsButton", w > 1);
    // Stays 0 while the troops button is still hidden or no items are loaded, which also keeps the
    // badge hidden.
    int upgrades = 0;
    if (w > 1 && Items::instance != nullptr)
        upgrades = static_cast<int>(Items::instance->GetUpgradeAvailableUnits().size());
    UIFind::Show(root, "MenuPanel/MainRow/TroopsButton/Badge", upgrades > 0);
    UIFind::SetText(root, "MenuPanel/MainRow/TroopsButton/Badge/Text", std::to_string(upgrades));
    UIFind::Show(root, "MenuPanel/MainRow/TruckButton", w > 6);
    UIFind::Show(root, "MenuPanel/MainRow/TruckButton/Badge", false);
    UIFind::Show(root, "MenuPanel/MainRow/SandboxButton", w >= 20);
    UIFind::Show(root, "MenuPanel/MainRow/LocationsButton", w > 24);
    UIFind::Show(root, "MenuPanel/SecondRow/PVPButton",
                 w >= 20 && !Utils::GetDataBool("pvp_button_clicked", false));
    UIFind::Show(root, "MenuPanel/SideColumn/RateButton", w > 9 && !rated);
    UIFind::Show(root, "MenuPanel/SideColumn/SocialMediaButton", w > 24 && !followsAll);
    UIFind::Show(root, "MenuPanel/SideColumn/ShareButton",
                 w >= 20 && !Utils::GetDataBool("shared_app", false));
    // No game-services sign-in ever connects on the desktop.
    UIFind::Show(root, "MenuPanel/SideColumn/LeaderboardButton", false);
    RefreshOtherGamesButton();
}

// Without a store the nickname is blank; the rank comes from Utils and is shown either way.
void MainMenuWindowCtrl::RefreshUserProfile() {
    const LocalStore2* store = LocalStore2::instance;
    UIFind::SetText(GetGameObject(), "ProfilePanel/NicknameText",
                    store != nullptr ? store->storeData.nickname : "");
    UIFind::SetText(GetGameObject(), "ProfilePanel/RankLabel", "RANK");
    UIFind::SetText(GetGameObject(), "ProfilePanel/RankText", std::to_string(Utils::GetCurrentRank()));
}

// Hides the button first and shows it again only if a game qualifies, so each early way out leaves
// it hidden. The wins needed grow with the games already tapped: 8 for the first, 20 for the
// second, no further limit after that.
void MainMenuWindowCtrl::RefreshOtherGamesButton() {
    engine::GameObject* root = GetGameObject();
    UIFind::Show(root, "MenuPanel/SideColumn/OtherGamesButton", false);
    const Items* items = Items::instance;
    const Data::MarketItemData* list = items != nullptr ? items->GetMarketItem(kOtherGamesList) : nullptr;
    if (list == nullptr) return;
    const int w = Utils::GetLocation1Wins();
    int clicked = 0;
    // clicked counts the tapped games met so far in list order. With 10 wins and the first game
    // tapped, that game raises clicked to 1 and the rest are skipped because 10 < 20, so the
    // button stays hidden; at 20 wins the next game with a link shows it.
    for (int id : list->GetItems()) {
        if (clicked == 0 && w < 8) continue;
        if (clicked == 1 && w < 20) continue;
        if (Utils::GetDataBool("other_games_clicked_" + std::to_string(id), false)) {
            ++clicked;
            continue;
        }
        const Data::OtherGamesItemData* game = items->GetOtherGameItem(id);
        // A game without a record or link is passed over and does not count as tapped.
        if (game != nullptr && !game->googlePlayLink.empty()) {
            UIFind::Show(root, "MenuPanel/SideColumn/OtherGamesButton", true);
            return;
        }
    }
}

// Undoes ShowSettingsPanel(): the two methods switch the same panels in opposite ways, so a panel
// added to one needs its counterpart in the other. This only switches panels and does not
// recompute the buttons.
void MainMenuWindowCtrl::ShowMenuPanel() {
    engine::GameObject* root = GetGameObject();
    UIFind::Show(root, "ProfilePanel", true);
    UIFind::Show(root, "SettingsPanel", false);
    ResourcePanel(true);
    UIFind::Show(root, "MenuPanel", true);
    if (WindowController::instance != nullptr && WindowController::instance->BackButton != nullptr)
        WindowController::instance->BackButton->SetActive(false);
}

// The resource panel belongs to the WindowController and not to this window, so it has to be
// hidden separately here and brought back by ShowMenuPanel(). The developer tools show only in a
// development configuration.
void MainMenuWindowCtrl::ShowSettingsPanel() {
    engine::GameObject* root = GetGameObject();
    UIFind::Show(root, "ProfilePanel", false);
    ResourcePanel(false);
    UIFind::Show(root, "SettingsPanel", true);
    UIFind::Show(root, "MenuPanel", false);
    UIFind::Show(root, "SettingsPanel/SettingsPanelDevTools", __Config::IsDevelopment());
    if (WindowController::instance != nullptr && WindowController::instance->BackButton != nullptr)
        WindowController::instance->BackButton->SetActive(false);
}

// Hides the dark backdrop, then leaves the rest to the window controller's own back handling.
void MainMenuWindowCtrl::SettingClosePanel() {
    UIFind::Show(GetGameObject(), "BlackSettingBg", false);
    if (WindowController::instance != nullptr) WindowController::instance->OnClickBackButton();
}

void MainMenuWindowCtrl::ResourcePanel(bool isTrue) {
    if (WindowController::instance != nullptr && WindowController::instance->ResourcePanel != nullptr)
        WindowController::instance->ResourcePanel->GetGameObject()->SetActive(isTrue);
}

// Closes the menu before the next window opens. After Close() only the open argument and the
// UIController are used, none of the menu's own members. Without a UIController the menu still
// closes and nothing opens.
void MainMenuWindowCtrl::_Leave(const std::function<void(UIController&)>& open) {
    Close();
    if (UIController::instance != nullptr) open(*UIController::instance);
}

// Gives the first listed game whose tapped flag is not set, or -1 when the list is missing or
// every game in it has been tapped. It is worked out anew at each tap, so it follows flags set
// since the last Refresh().
int MainMenuWindowCtrl::_PromotedGameId() {
    const Items* items = Items::instance;
    const Data::MarketItemData* list = items != nullptr ? items->GetMarketItem(kOtherGamesList) : nullptr;
    if (list == nullptr) return -1;
    for (int id : list->GetItems())
        if (!Utils::GetDataBool("other_games_clicked_" + std::to_string(id), false)) return id;
    return -1;
}

// Building the table only stores the self pointer; the handlers dereference it when they run, so
// the menu has to be alive by then.
engine::UIBindings MainMenuWindowCtrl::Bindings(MainMenuWindowCtrl* self) {
    engine::UIBindings b;
    // Looks the controller up at each call, so a handler uses the one that exists at the time of
    // the tap and not the one at binding time.
    auto ui = [] { return UIController::instance; };
    // Opens the shop without closing the menu, as the PVP, social media, share, fuel and
    // other-games handlers also do; handlers that go through _Leave() close it first.
    b.handlers["OnClickShopButton"] = [ui] {
        if (ui() != nullptr) ui()->ShowShopWindow(286);
    };
    b.handlers["OnClickUpgradeTroopsButton"] = [self] {
        self->_Leave([](UIController& ui) { ui.ShowTroopsWindow("main_menu"); });
    };
    b.handlers["OnClickTruckButton"] = [self] {
        self->_Leave([](UIController& ui) { ui.ShowTruckWindow(); });
    };
    b.handlers["OnClickCustomBattleButton"] = [self] {
        self->_Leave([](UIController& ui) { ui.ShowCustomBattleWindow(); });
    };
    b.handlers["OnClickLocationsButton"] = [self, ui] {
        self->Close();
        if (ui() != nullptr) ui()->ShowLocationsWindow();
    };
    b.handlers["OnClickPVPWindow"] = [ui] {
        if (ui() != nullptr) ui()->ShowPVPWindow();
    };
    // The menu is not closed here, so its panels are hidden by hand to clear the screen for the
    // rating window. ShowMenuPanel() is what shows the profile and menu panels again.
    b.handlers["OnClickRateButton"] = [self, ui] {
        engine::GameObject* root = self->GetGameObject();
        UIFind::Show(root, "CoinResourcePanel", false);
        UIFind::Show(root, "ProfilePanel", false);
        UIFind::Show(root, "MenuPanel", false);
        if (WindowController::instance != nullptr) WindowController::instance->ShowCoinResourcePanel(false);
        if (ui() != nullptr) ui()->ShowRateAppWindow();
    };
    b.handlers["OnClickSocialMediaButton"] = [ui] {
        if (ui() != nullptr) ui()->ShowSocialMediaWindow();
    };
    b.handlers["OnClickShareButton"] = [ui] {
        if (ui() != nullptr) ui()->ShowShareAppWindow();
    };
    b.handlers["OnClickFuelRewardAdButton"] = [ui] {
        if (ui() != nullptr) ui()->ShowFuelRewardAdWindow();
    };
    b.handlers["OnClickLeaderboardButton"] = [] { engine::Log::Info("Leaderboard: no game services here"); };
    b.handlers["OnClickOtherGamesButton"] = [ui] {
        const int id = _PromotedGameId();
        // -1 means no game is left to promote, and the tap then does nothing.
        if (id != -1 && ui() != nullptr) ui()->ShowOtherGamesWindow(id);
    };
    b.handlers["OnClickDiscordButton"] = [] { Utils::SetData("joined_discord", true); };
    b.handlers["OnClickGPGLoginButton"] = [] {
        AnalyticsController::Track("tap_gpg_login_button");
        engine::Log::Info("Game-services sign-in: not available here");
    };
    // One handler under two names, so the missions and campaign buttons cannot drift apart.
    auto missions = [self, ui] {
        self->Close();
        if (ui() != nullptr) ui()->ShowMissionsWindow();
    };
    b.handlers["OnClickMissionsButton"] = missions;
    b.handlers["OnClickCampaignButton"] = missions;
    b.handlers["OnClickMultiplayerButton"] = [self] {
        self->_Leave([](UIController& ui) { ui.ShowMultiplayerWindow(); });
    };
    b.handlers["OnClickProfilePanel"] = [self] {
        self->_Leave([](UIController& ui) { ui.ShowProfileWindow(); });
    };
    b.handlers["OnClickDailyRewardsButton"] = [self] {
        self->_Leave([](UIController& ui) { ui.ShowDailyRewardsWindow(); });
    };
    // Works as a switch: a tap with the settings open goes back through Refresh(), which also
    // recomputes the buttons, while the settings' own back button only swaps the panels.
    b.handlers["OnClickSettingsButton"] = [self] {
        if (UIFind::Shown(self->GetGameObject(), "SettingsPanel"))
            self->Refresh();
        else
            self->ShowSettingsPanel();
    };
    b.handlers["OnClickSettingsBackButton"] = [self] { self->ShowMenuPanel(); };
    // Each switch is an on and an off toggle; the off one turns the on one over, whose handler
    // tells the sound manager.
    auto pair = [self](const char* onPath, const char* offPath, bool fromOff) {
        auto* on = UIFind::Get<engine::Toggle>(self->GetGameObject(), onPath);
        auto* off = UIFind::Get<engine::Toggle>(self->GetGameObject(), offPath);
        if (on == nullptr || off == nullptr) return false;
        if (fromOff) {
            // The toggles already disagree as they should, so there is nothing to pass on; this
            // also stops the two handlers from setting each other off in turn.
            if (on->IsOn() == !off->IsOn()) return false;
            // Turning the off toggle on while the on one is still on gives on = true and !off =
            // false, so on is set to false. Its handler then makes the call that reaches the sound
            // manager.
            on->SetIsOn(!off->IsOn());
            return false;
        }
        // Passes false, unlike the call above, because the off side is only being brought into
        // line and has nothing to report.
        off->SetIsOn(!on->IsOn(), false);
        return true;
    };
    b.handlers["OnChangeSoundEffectsToggle"] = [self, pair] {
        if (!pair("SettingsPanel/SoundEffectsOnToggle", "SettingsPanel/SoundEffectsOffToggle", false)) return;
        // Tested after pair(), so the two toggles are kept opposite even before SetOptions() has
        // finished, while the sound setting stays untouched until then.
        if (!self->isInitialized || SoundController::instance == nullptr) return;
        auto* on = UIFind::Get<engine::Toggle>(self->GetGameObject(), "SettingsPanel/SoundEffectsOnToggle");
        const bool isOn = on != nullptr && on->IsOn();
        SoundController::instance->SoundEffectsOn(isOn);
        if (!isOn) AnalyticsController::Track("sound_fx_off");
    };
    b.handlers["OnChangeSoundEffectsOffToggle"] = [pair] {
        pair("SettingsPanel/SoundEffectsOnToggle", "SettingsPanel/SoundEffectsOffToggle", true);
    };
    // Follows the same steps as the sound effects handler, so a change to the order or checks
    // there belongs here too.
    b.handlers["OnChangeMusicToggle"] = [self, pair] {
        if (!pair("SettingsPanel/MusicOnToggle", "SettingsPanel/MusicOffToggle", false)) return;
        if (!self->isInitialized || SoundController::instance == nullptr) return;
        auto* on = UIFind::Get<engine::Toggle>(self->GetGameObject(), "SettingsPanel/MusicOnToggle");
        const bool isOn = on != nullptr && on->IsOn();
        SoundController::instance->MusicOn(isOn);
        if (!isOn) AnalyticsController::Track("music_off");
    };
    b.handlers["OnChangeMusicOffToggle"] = [pair] {
        pair("SettingsPanel/MusicOnToggle", "SettingsPanel/MusicOffToggle", true);
    };
    b.handlers["OnClickAdButton"] = [] {
        if (AdController::instance != nullptr)
            AdController::instance->ShowRewardAd([] { engine::Log::Info("Ad Show Success"); });
    };
    b.handlers["OnClickPromo"] = [] { OpenSetting("MUDFRONT_PROMO_LINK"); };
    b.handlers["OnClickPrivacyPolicyButton"] = [] { OpenSetting("MUDFRONT_PRIVACY_LINK"); };
    // These are the same path strings that the UIFind calls in this class use; renaming a widget
    // means changing both places.
    b.refs = {"ProfilePanel",
              "ProfilePanel/NicknameText",
              "ProfilePanel/RankLabel",
              "ProfilePanel/RankText",
              "MenuPanel",
              "SettingsPanel",
              "SettingsPanel/SettingsPanelDevTools",
              "BlackSettingBg",
              "SettingsPanel/SoundEffectsOnToggle",
              "SettingsPanel/SoundEffectsOffToggle",
              "SettingsPanel/MusicOnToggle",
              "SettingsPanel/MusicOffToggle",
              "MenuPanel/MainRow/ShopButton",
              "MenuPanel/MainRow/TroopsButton",
              "MenuPanel/MainRow/TroopsButton/Badge",
              "MenuPanel/MainRow/TruckButton",
              "MenuPanel/MainRow/SandboxButton",
              "MenuPanel/MainRow/LocationsButton",
              "MenuPanel/SecondRow/PVPButton",
              "MenuPanel/SideColumn/RateButton",
              "MenuPanel/SideColumn/SocialMediaButton",
              "MenuPanel/SideColumn/ShareButton",
              "MenuPanel/SideColumn/FuelRewardAdButton",
              "MenuPanel/SideColumn/LeaderboardButton",
              "MenuPanel/SideColumn/OtherGamesButton",
              "MenuPanel/SideColumn/DiscordButton",
              "MenuPanel/SideColumn/GPGLoginButton",
              "CoinResourcePanel"};
    return b;
}
