// The meta-game's windows in the real game: start-up with the window host, progress in a fresh
// data folder, the windows opened and pressed through the pointer as a player would.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <map>
#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "app/GameStatus.h"
#include "app/Main.h"
#include "battle/BattleEvents.h"
#include "battle/SceneController.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/TutorialController.h"
#include "data/Config.h"
#include "data/Extensions.h"
#include "data/IO.h"
#include "data/Items.h"
#include "data/MarketItemData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/json/JsonValue.h"
#include "engine/json/Record.h"
#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "progress/DeckList.h"
#include "progress/LocalStore2.h"
#include "progress/UtilsStore.h"
#include "services/ConsentInitializer.h"
#include "support/PictureScreen.h"
#include "support/PointerTap.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/EngineTest.h"
#include "ui/UIController.h"
#include "ui/UIFind.h"
#include "ui/WindowController.h"
#include "ui/windows/BattleWindows.h"
#include "ui/windows/CollectRewardsWindowCtrl.h"
#include "ui/windows/CrateOpenWindowCtrl.h"
#include "ui/windows/DailyRewardsWindowCtrl.h"
#include "ui/windows/DeckWindowCtrl.h"
#include "ui/windows/GameOverlayWindowCtrl.h"
#include "ui/windows/ItemButtonCtrl.h"
#include "ui/windows/MainMenuWindowCtrl.h"
#include "ui/windows/MissionsWindowCtrl.h"
#include "ui/windows/OtherGamesWindowCtrl.h"
#include "ui/windows/RateAppWindowCtrl.h"
#include "ui/windows/SettingsWindowCtrl.h"
#include "ui/windows/ShopWindowCtrl.h"
#include "ui/windows/TrenchActionButtonCtrl.h"
#include "ui/windows/TroopsWindowCtrl.h"
#include "ui/windows/UnitsStatsComponentCtrl.h"

namespace {

using Data::LocationType;
using engine::GameObject;
using testing_storage::TempFolder;

const std::filesystem::path kShippedAssets = std::filesystem::path(MUDFRONT_SOURCE_DIR) / "assets";

class MetaWindowsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Input::Reset();
        engine::UIScreen::Reset();
        engine::UIScreen::SetSize(1280, 720);
    }
    void TearDown() override {
        Main::windowsWanted = false;
        GameRunner::Finish(0);
        engine::Input::Reset();
        engine::UIScreen::Reset();
        EngineTest::TearDown();
        engine::Storage::Reset();
        IO::_ResetForTests();
        Main::startupError.clear();
    }

    // Start-up as the game in a window runs it, to the hand-over (the main menu or the first battle).
    void Boot() {
        CommandLine options;
        options.headless = true;
        options.seed = 1;
        options.dataDir = data.Path().string();
        options.assetsDir = kShippedAssets.string();
        Main::windowsWanted = true;
        ASSERT_TRUE(GameRunner::Start(options)) << Main::startupError;
        // Consent was given at an earlier start, so its form stays closed.
        engine::Prefs::SetInt(PrefsConsentService::kKey, 2);
        ASSERT_TRUE(GameRunner::RunUntilMainMenu()) << Main::startupError;
        Step(2);
    }
    // A player who has already won the intro: start-up opens the main menu.
    void BootReturningPlayer(int wins = 1) {
        Boot();
        GoHomeWithWins(wins);
    }
    // Ends whatever runs and opens the main menu for a player with these wins.
    static void GoHomeWithWins(int wins) {
        Utils::SetWins(LocationType::LOCATION_1, wins);
        if (SceneController::instance->warStarted || SceneController::instance->stage != nullptr)
            SceneController::instance->UnloadMission();
        engine::GameObject* loading = engine::GameObject::FindActive("MissionLoadingWindow");
        if (loading != nullptr) loading->GetComponent<ClosableWindowCtrl>()->Close();
        Step(2);
        WindowController::instance->CloseAllWindows();
        UIController::instance->ShowMainMenuWindow();
        Step(2);
    }
    static void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }

    // A tap at the centre of the object, through the input queue and the event system.
    static void Tap(const GameObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->ActiveInHierarchy()) << o->name << " is hidden";
        auto* rt = o->GetComponent<engine::RectTransform>();
        ASSERT_NE(rt, nullptr);
        testsupport::TapCentre(*rt, [] { Step(); });
    }
    static GameObject* Window(const char* name) { return GameObject::FindActive(name); }
    static GameObject* Child(const char* window, const char* path) {
        return UIFind::Child(Window(window), path);
    }
    static bool Shown(const char* window, const char* path) {
        GameObject* o = Child(window, path);
        return o != nullptr && o->ActiveInHierarchy();
    }
    // Runs frames until `done` holds, for at most `seconds` of frames at 60 a second.
    static bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = static_cast<int>(seconds * 60.0f); i > 0; --i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    static bool Showing(const ClosableWindowCtrl* w) {
        return w != nullptr && w->IsActive() && !w->isClosing;
    }
    static bool InDeck(int unit) {
        const std::vector<int> deck = Utils::GetDeck();
        return std::find(deck.begin(), deck.end(), unit) != deck.end();
    }
    static bool InBattle() {
        return Showing(GameOverlayWindowCtrl::instance) && SceneController::instance->warStarted;
    }
    // A tap on an object that shows; false (and no tap) otherwise.
    static bool TapIfShown(const GameObject* o) {
        if (o == nullptr || !o->ActiveInHierarchy()) return false;
        Tap(o);
        return true;
    }
    // Plays the battle on show through the HUD until its result window opens, as a player would:
    // the tutorial's cards and whatever its arrow points at, then every unit button that drops at
    // once and that the courage pays for, and the release of each trench holding a bunch of ours.
    static bool PlayTheBattle() { return RunUntil(PlayAFrame, 600.0f); }
    // One frame of that play; true once the result window shows.
    static bool PlayAFrame() {
        if (Showing(ResultWindowCtrl::instance)) return true;
        if (Showing(TutorialWindowCtrl::instance)) {
            TapIfShown(TutorialWindowCtrl::instance->GetGameObject()->Find("Panel/OKButton"));
            return false;
        }
        GameOverlayWindowCtrl* hud = GameOverlayWindowCtrl::instance;
        SceneController* battle = SceneController::instance;
        if (!InBattle()) return false;
        TutorialArrowCtrl* arrow = UIController::instance->TutorialArrow();
        if (arrow != nullptr && arrow->GetGameObject()->ActiveInHierarchy()) {
            TapIfShown(arrow->Target());
            return false;
        }
        if (TutorialPlaying()) return false;
        for (ItemButtonCtrl* b : std::vector<ItemButtonCtrl*>(hud->ItemButtons())) {
            const Data::SceneItemData* d = b->ItemData();
            if (d == nullptr || d->dragAndDrop || !b->isActive || b->IsProgressStarted()) continue;
            const int have =
                d->cost.costType == 152 ? battle->GetCurrentRagePoints() : battle->GetCurrentCouragePoints();
            if (have >= d->cost.cost) TapIfShown(b->GetGameObject());
            if (!InBattle() || GameOverlayWindowCtrl::instance != hud) return false;
        }
        for (int t = 0; t < 8; ++t) {
            if (!InBattle() || GameOverlayWindowCtrl::instance != hud || battle->stage == nullptr)
                return false;
            if (TrenchActionButtonCtrl* b = hud->GetTrenchActionButton(t);
                b != nullptr && battle->stage->GetBunchCountInTrench(t) > 0)
                TapIfShown(b->GetGameObject()->Find("Container/MoveAllButton"));
        }
        return false;
    }
    static bool TutorialPlaying() {
        return TutorialController::instance != nullptr && TutorialController::instance->isTutorialPlaying;
    }
    // Waits out a collection; the OK of a rank it reached is tapped.
    static void AcknowledgeRankUp() {
        Seconds(1.0f);
        for (ClosableWindowCtrl* w : WindowController::instance->OpenWindows())
            if (auto* rank = dynamic_cast<NewRankWindowCtrl*>(w); rank != nullptr && Showing(rank))
                Tap(rank->GetGameObject()->Find("Panel/OKButton"));
        Seconds(0.5f);
    }
    // The missions window after a result or a purchase: a collection still counting may yet reach a
    // new rank, whose OK is tapped; else the main menu's campaign button opens it.
    static void ToMissions() {
        AcknowledgeRankUp();
        if (Showing(MissionsWindowCtrl::instance)) return;
        if (!Showing(MainMenuWindowCtrl::instance) && !TapIfShown(WindowController::instance->BackButton))
            TapIfShown(WindowController::instance->HomeButton);
        Tap(Child("MainMenuWindow", "MenuPanel/CampaignButton"));
        ASSERT_TRUE(Showing(MissionsWindowCtrl::instance));
    }

    TempFolder data;
};

TEST_F(MetaWindowsTest, MainMenuShowsTheButtonsOfTheProgress) {
    BootReturningPlayer();
    struct Case {
        int wins;
        std::vector<const char*> shown;
    };
    const std::vector<const char*> all = {"MainRow/ShopButton",      "MainRow/TroopsButton",
                                          "MainRow/TruckButton",     "MainRow/SandboxButton",
                                          "MainRow/LocationsButton", "SecondRow/PVPButton",
                                          "SideColumn/RateButton",   "SideColumn/SocialMediaButton",
                                          "SideColumn/ShareButton",  "SideColumn/OtherGamesButton"};
    // The shipped promoted games have no store link, so the cross-promotion button never shows.
    const Case cases[] = {
        {0, {}},
        {2, {"MainRow/TroopsButton"}},
        {7, {"MainRow/TroopsButton", "MainRow/ShopButton", "MainRow/TruckButton"}},
        {10, {"MainRow/TroopsButton", "MainRow/ShopButton", "MainRow/TruckButton", "SideColumn/RateButton"}},
        {20,
         {"MainRow/TroopsButton", "MainRow/ShopButton", "MainRow/TruckButton", "SideColumn/RateButton",
          "MainRow/SandboxButton", "SecondRow/PVPButton", "SideColumn/ShareButton"}},
        {25,
         {"MainRow/TroopsButton", "MainRow/ShopButton", "MainRow/TruckButton", "SideColumn/RateButton",
          "MainRow/SandboxButton", "SecondRow/PVPButton", "SideColumn/ShareButton", "MainRow/LocationsButton",
          "SideColumn/SocialMediaButton"}},
    };
    for (const Case& c : cases) {
        Utils::SetWins(LocationType::LOCATION_1, c.wins);
        MainMenuWindowCtrl::instance->Refresh();
        for (const char* b : all) {
            const bool expected =
                std::find(c.shown.begin(), c.shown.end(), std::string_view(b)) != c.shown.end();
            EXPECT_EQ(Shown("MainMenuWindow", (std::string("MenuPanel/") + b).c_str()), expected)
                << b << " at wins " << c.wins;
        }
    }
    // The fuel-for-ad offer follows the fuel.
    Utils::SetFuelCount(1);
    MainMenuWindowCtrl::instance->Refresh();
    EXPECT_TRUE(Shown("MainMenuWindow", "MenuPanel/SideColumn/FuelRewardAdButton"));
    Utils::SetFuelCount(2);
    MainMenuWindowCtrl::instance->Refresh();
    EXPECT_FALSE(Shown("MainMenuWindow", "MenuPanel/SideColumn/FuelRewardAdButton"));
    // The truck button leaves the menu for the truck window.
    Tap(Child("MainMenuWindow", "MenuPanel/MainRow/TruckButton"));
    EXPECT_NE(Window("TruckWindow"), nullptr);
}

// Each menu button opens its window through that window's own opener, so the window gets the
// options it reads (its origin, its promoted game, its chrome), and the menu closes only for a
// full-screen window.
TEST_F(MetaWindowsTest, MainMenuButtonsOpenTheirWindowsWithTheirOwnOptions) {
    BootReturningPlayer();
    const Data::MarketItemData* promoted = Items::instance->GetMarketItem(703);
    ASSERT_NE(promoted, nullptr);
    ASSERT_FALSE(promoted->GetItems().empty());
    const int firstGame = promoted->GetItems().front();
    using Check = std::function<bool(ClosableWindowCtrl&)>;
    struct Case {
        const char* button;
        const char* window;
        bool closesMenu;
        Check check;
    };
    const Case cases[] = {
        {"MenuPanel/MainRow/TroopsButton", "TroopsWindow", true,
         [](ClosableWindowCtrl& w) {
             auto* o = w.OptionsAs<TroopsWindowOptions>();
             return o != nullptr && o->fromWindow == "main_menu" && !o->isMiniWindow;
         }},
        {"MenuPanel/MainRow/TruckButton", "TruckWindow", true,
         [](ClosableWindowCtrl& w) { return w.options->showTruckContainer; }},
        {"MenuPanel/MainRow/SandboxButton", "CustomBattleWindow", true,
         [](ClosableWindowCtrl& w) { return w.options->singleton == "custom_battle_window"; }},
        {"MenuPanel/SecondRow/PVPButton", "PVPWindow", false,
         [](ClosableWindowCtrl& w) { return w.options->isOverAnotherWindow; }},
        {"MenuPanel/SideColumn/RateButton", "RateAppWindow", false,
         [](ClosableWindowCtrl& w) { return w.OptionsAs<RateAppWindowOptions>() != nullptr; }},
        {"MenuPanel/SideColumn/SocialMediaButton", "SocialMediaWindow", false,
         [](ClosableWindowCtrl& w) { return w.options->isOverAnotherWindow; }},
        {"MenuPanel/SideColumn/ShareButton", "ShareAppWindow", false,
         [](ClosableWindowCtrl& w) { return w.OptionsAs<ShareAppWindowOptions>() != nullptr; }},
        {"MenuPanel/SideColumn/FuelRewardAdButton", "FuelRewardAdWindow", false,
         [](ClosableWindowCtrl& w) { return w.options->showFuelResourcePanel; }},
        {"MenuPanel/SideColumn/OtherGamesButton", "OtherGamesWindow", false,
         [firstGame](ClosableWindowCtrl& w) {
             auto* o = w.OptionsAs<OtherGamesWindowOptions>();
             return o != nullptr && o->id == firstGame;
         }},
        {"MenuPanel/SecondRow/MultiplayerButton", "MultiplayerWindow", true,
         [](ClosableWindowCtrl& w) { return w.options->title == "MULTIPLAYER"; }},
        {"ProfilePanel", "ProfileWindow", true,
         [](ClosableWindowCtrl& w) { return w.options->singleton == "profile_window"; }},
        {"MenuPanel/SecondRow/DailyRewardsButton", "DailyRewardsWindow", true,
         [](ClosableWindowCtrl& w) { return w.OptionsAs<DailyRewardsWindowOptions>() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Utils::SetFuelCount(1);
        GoHomeWithWins(25);
        // The shipped promoted games have no store link; the button is shown here to reach its tap.
        if (GameObject* b = Child("MainMenuWindow", c.button)) b->SetActive(true);
        Tap(Child("MainMenuWindow", c.button));
        Step(2);
        GameObject* opened = Window(c.window);
        ASSERT_NE(opened, nullptr) << c.window << " did not open";
        auto* w = opened->GetComponent<ClosableWindowCtrl>();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(c.check(*w)) << c.window << " opened without its own options";
        EXPECT_EQ(Window("MainMenuWindow") == nullptr, c.closesMenu);
        w->Close();
        Step(30);
    }
}

// The rate window hides the menu's panels while it shows; leaving it brings them back.
TEST_F(MetaWindowsTest, LeavingTheRateWindowShowsTheMenuAgain) {
    BootReturningPlayer(10);
    Tap(Child("MainMenuWindow", "MenuPanel/SideColumn/RateButton"));
    ASSERT_NE(Window("RateAppWindow"), nullptr);
    EXPECT_FALSE(Shown("MainMenuWindow", "MenuPanel"));
    Window("RateAppWindow")->GetComponent<RateAppWindowCtrl>()->OnClickLaterButton();
    Step(30);
    EXPECT_TRUE(Shown("MainMenuWindow", "MenuPanel"));
    EXPECT_TRUE(Shown("MainMenuWindow", "ProfilePanel"));
}

// What the menu shows stays with the menu: its settings panel stands over the backdrop alone (the
// title and the menu's buttons hidden), and the troops window opened from it finds no counter of
// the menu left over its tabs (the shared cash and fuel counters stay hidden throughout).
TEST_F(MetaWindowsTest, NothingOfTheMenuIsLeftOverItsPanelsOrTheNextWindow) {
    BootReturningPlayer(2);
    WindowController* wc = WindowController::instance;
    auto shown = [](const GameObject* o) { return o != nullptr && o->ActiveInHierarchy(); };
    EXPECT_TRUE(Shown("MainMenuWindow", "MenuPanel/TitleRibbon"));
    EXPECT_FALSE(shown(wc->CashResourcePanel));
    EXPECT_FALSE(shown(wc->FuelResourcePanel));

    Tap(Child("MainMenuWindow", "SettingsButton"));
    Step(2);
    ASSERT_TRUE(Shown("MainMenuWindow", "SettingsPanel"));
    GameObject* menu = Window("MainMenuWindow");
    for (GameObject* child : menu->Children()) {
        if (!child->ActiveSelf()) continue;
        EXPECT_TRUE(child->name == "Backdrop" || child->name == "SettingsPanel" ||
                    child->name == "SettingsButton")
            << child->name << " shows beside the settings panel";
    }
    EXPECT_FALSE(shown(wc->CoinResourcePanel));
    Tap(Child("MainMenuWindow", "SettingsPanel/SettingsBackButton"));
    Step(2);

    Tap(Child("MainMenuWindow", "MenuPanel/MainRow/TroopsButton"));
    Step(10);
    ASSERT_NE(Window("TroopsWindow"), nullptr);
    for (GameObject* counter : {wc->CashResourcePanel, wc->CoinResourcePanel, wc->FuelResourcePanel})
        EXPECT_FALSE(shown(counter)) << counter->name << " is left over the troops window";
}

// The troops window hides the shared back button, so it carries its own: from the main menu it
// leads back to the menu, from the missions window back to the missions.
TEST_F(MetaWindowsTest, TheTroopsWindowsBackButtonLeavesIt) {
    BootReturningPlayer(2);
    Tap(Child("MainMenuWindow", "MenuPanel/MainRow/TroopsButton"));
    Step(10);
    ASSERT_NE(Window("TroopsWindow"), nullptr);
    Tap(Child("TroopsWindow", "Panel/BackButton"));
    Step(30);
    EXPECT_EQ(Window("TroopsWindow"), nullptr);
    EXPECT_TRUE(Shown("MainMenuWindow", "MenuPanel"));

    ToMissions();
    Step(10);
    UIController::instance->ShowTroopsWindow("missions_window");
    Step(10);
    Tap(Child("TroopsWindow", "Panel/BackButton"));
    Step(30);
    EXPECT_EQ(Window("TroopsWindow"), nullptr);
    EXPECT_NE(Window("MissionsWindow"), nullptr);
}

// The rank-up OK replaces the map and the deck under it with one fresh map, and rebuilds an open
// troops window in place; no window is left open behind the next one.
TEST_F(MetaWindowsTest, RankUpOkLeavesOneMapOpen) {
    BootReturningPlayer(4);
    auto count = [](const char* name) {
        int n = 0;
        for (ClosableWindowCtrl* w : WindowController::instance->OpenWindows())
            n += w->GetGameObject()->name == name ? 1 : 0;
        return n;
    };
    ToMissions();
    Step(10);
    UIController::instance->ShowDeckWindow(5);
    UIController::instance->ShowNewRankWindow(3);
    Step(10);
    Tap(Child("NewRankWindow", "Panel/OKButton"));
    Seconds(1.5f);
    EXPECT_EQ(count("MissionsWindow"), 1);
    EXPECT_EQ(count("DeckWindow"), 0);
    EXPECT_EQ(count("NewRankWindow"), 0);

    WindowController::instance->CloseAllWindows();
    UIController::instance->ShowTroopsWindow("main_menu");
    UIController::instance->ShowNewRankWindow(4);
    Step(10);
    Tap(Child("NewRankWindow", "Panel/OKButton"));
    Seconds(1.5f);
    EXPECT_EQ(count("MissionsWindow"), 0);
    EXPECT_EQ(count("TroopsWindow"), 1);
}

TEST_F(MetaWindowsTest, MissionsWindowOpensOnThePageOfTheNextMission) {
    BootReturningPlayer();
    struct Case {
        LocationType lastPlayed;
        int wins;
        int page;
        int selected;  // -1: nothing
    };
    const Case cases[] = {
        {LocationType::LOCATION_1, 0, 0, 1},
        {LocationType::LOCATION_1, 8, 1, 9},
        {LocationType::LOCATION_1, 96, 12, -1},
        // A location not yet won opens on its own first page.
        {LocationType::GALLIPOLI, 0, 12, -1},
        {LocationType::SOMME, 0, 16, -1},
        {LocationType::SOMME, 168, 21, -1},
    };
    for (const Case& c : cases) {
        Utils::SetWins(LocationType::LOCATION_1, c.lastPlayed == LocationType::LOCATION_1 ? c.wins : 96);
        Utils::SetWins(c.lastPlayed, c.wins);
        engine::Prefs::SetInt("last_played_location_type", static_cast<int>(c.lastPlayed));
        WindowController::instance->CloseAllWindows();
        UIController::instance->ShowMissionsWindow();
        Step();
        MissionsWindowCtrl* w = MissionsWindowCtrl::instance;
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->currentPage, c.page) << "wins " << c.wins;
        EXPECT_EQ(w->selectedMission, c.selected) << "wins " << c.wins;
        // The status a driver outside the game reads says the same.
        const engine::json::Value progress =
            engine::json::Parse(GameStatus::Describe(0)).value.Get("progress");
        EXPECT_EQ(progress.Get("missionsPage").AsInteger(), c.page) << "wins " << c.wins;
        EXPECT_EQ(progress.Get("missionsSelected").AsInteger(), c.selected) << "wins " << c.wins;
        Utils::SetWins(c.lastPlayed, 0);
    }
    WindowController::instance->CloseAllWindows();
    Step();
    const engine::json::Value closed = engine::json::Parse(GameStatus::Describe(0)).value.Get("progress");
    EXPECT_EQ(closed.Get("missionsPage").AsInteger(), -1);
    EXPECT_EQ(closed.Get("missionsSelected").AsInteger(), -1);
    // The first Gallipoli mission has the reachable look before any win there.
    engine::Prefs::SetInt("last_played_location_type", 1);
    Utils::SetWins(LocationType::LOCATION_1, 96);
    WindowController::instance->CloseAllWindows();
    UIController::instance->ShowMissionsWindow();
    Step();
    MissionsWindowCtrl* w = MissionsWindowCtrl::instance;
    EXPECT_TRUE(w->ItemOf(97)->IsReachableLook());
    EXPECT_FALSE(w->ItemOf(98)->IsReachableLook());
    EXPECT_EQ(UIFind::TextOf(w->GetGameObject(), "MapNamePanel/MapNameText"), "Dardanelles");

    // Pages 0, 1, 2, 6, 7 and 8 are mirrored; the name follows the page; the end and beyond pages.
    auto mirrored = [&] { return w->GetGameObject()->Find("MapImage")->transform.localScale.x < 0; };
    for (int page = 0; page <= 20; ++page) {
        w->RenderCampaign(page);
        EXPECT_EQ(mirrored(), page <= 2 || (page >= 6 && page <= 8)) << "page " << page;
    }
    w->currentPage = 20;
    w->RenderCampaign(20);
    Tap(Child("MissionsWindow", "NextButton"));
    EXPECT_EQ(w->currentPage, 21);
    EXPECT_TRUE(Shown("MissionsWindow", "PromoPanelZandor"));
    Tap(Child("MissionsWindow", "NextButton"));
    EXPECT_TRUE(Shown("MissionsWindow", "ComingSoonPanel"));
    Tap(Child("MissionsWindow", "NextButton"));
    EXPECT_EQ(w->currentPage, 22);
    Tap(Child("MissionsWindow", "PreviousButton"));
    EXPECT_EQ(w->currentPage, 21);
    EXPECT_TRUE(Shown("MissionsWindow", "PromoPanelZandor"));
}

// The selected mission's rewards show their counts; a crate's confirmation lists its kinds alone.
TEST_F(MetaWindowsTest, RewardListsShowCountsWhereTheyAreKnown) {
    BootReturningPlayer(3);
    Tap(Child("MainMenuWindow", "MenuPanel/CampaignButton"));
    ASSERT_EQ(MissionsWindowCtrl::instance->selectedMission, 4);
    const auto rewards = Items::instance->GetRewardsFromMission(4, Data::MissionType::CAMPAIGN);
    ASSERT_TRUE(rewards.has_value());
    std::vector<std::string> expected, shown;
    for (const auto& [id, n] : *rewards)
        expected.push_back(std::to_string(n));
    for (GameObject* e : Extensions::FindDeepChild(Window("MissionsWindow"), "RewardsPanel")->Children())
        if (e->ActiveSelf()) shown.push_back(UIFind::TextOf(e, "CountText"));
    EXPECT_EQ(shown, expected);

    UIController::instance->ShowPurchaseItemWindow(293);
    Step(2);
    GameObject* kinds = Child("PurchaseItemWindow", "Panel/RewardsPanel");
    const Data::CrateItemData* crate = Items::instance->GetCrateItem(291);
    EXPECT_EQ(kinds->Children().size(), crate->guaranteed.size() + crate->randomItems.size());
    for (GameObject* e : kinds->Children()) {
        EXPECT_FALSE(UIFind::Child(e, "CountText")->ActiveSelf()) << "no count";
        EXPECT_LE(e->GetComponent<engine::RectTransform>()->CanvasRect().width, 60.0f);
    }
}

TEST_F(MetaWindowsTest, BattleButtonRefusesWithoutChangingAnything) {
    BootReturningPlayer(2);
    UIController::instance->ShowMissionsWindow();
    Step();
    MissionsWindowCtrl* w = MissionsWindowCtrl::instance;
    ASSERT_EQ(w->selectedMission, 3);
    std::vector<std::string> messages;
    // Heard only while this test runs: later tests raise messages too.
    struct Listening {
        engine::EventHandle handle;
        ~Listening() { BattleEvents::OnMessage.Remove(handle); }
    } listening{BattleEvents::OnMessage.Add([&](const std::string& m, float) { messages.push_back(m); })};
    engine::Prefs::SetInt("PlayingLevel", 0);
    Utils::SetFuelCount(0);
    Tap(Child("MissionsWindow", "BottomBar/BattleButton"));
    EXPECT_EQ(messages, std::vector<std::string>{"No Fuel!"});
    EXPECT_NE(Window("MissionsWindow"), nullptr) << "the window stays";
    EXPECT_EQ(Utils::GetFuelCount(), 0);
    EXPECT_EQ(engine::Prefs::GetInt("PlayingLevel", 0), 0) << "a mission refused for fuel is not remembered";
    EXPECT_EQ(LocalStore2::instance->storeData.selectedLocation, 0);

    // Somme missions past the first stay closed until the one before is won; a refused press
    // remembers nothing.
    Utils::SetFuelCount(10);
    Utils::SetWins(LocationType::LOCATION_1, 96);
    engine::Prefs::SetInt("last_played_location_type", 2);
    WindowController::instance->CloseAllWindows();
    UIController::instance->ShowMissionsWindow();
    Step();
    w = MissionsWindowCtrl::instance;
    w->selectedMission = 130;
    engine::Prefs::SetInt("PlayingLevel", 0);
    w->OnClickBattleButton();
    EXPECT_EQ(engine::Prefs::GetInt("PlayingLevel", 0), 0);
    EXPECT_NE(Window("MissionsWindow"), nullptr);
    // Mission 4 and later go through the deck window without paying yet.
    w->selectedMission = 129;
    Tap(Child("MissionsWindow", "BottomBar/BattleButton"));
    EXPECT_EQ(engine::Prefs::GetInt("PlayingLevel", 0), 129);
    ASSERT_NE(DeckWindowCtrl::instance, nullptr);
    EXPECT_EQ(DeckWindowCtrl::instance->SelectedMission(), 129);
    EXPECT_EQ(Utils::GetFuelCount(), 10);
}

TEST_F(MetaWindowsTest, DeckHoldsItsCapacityAndSellsASlotAtTheMissionPrice) {
    BootReturningPlayer(9);
    LocalStore2* store = LocalStore2::instance;
    // Every unlocked ground unit hired, the deck emptied to one.
    for (int id : Items::instance->GetUnlockedUnits())
        store->HireTroop(id, true);
    for (int id : Utils::GetDeck())
        if (Utils::GetDeck().size() > 1) Utils::RemoveFromDeck(id);
    UIController::instance->ShowDeckWindow(10);
    Step(2);
    DeckWindowCtrl* deck = DeckWindowCtrl::instance;
    ASSERT_NE(deck, nullptr);
    const int capacity = Items::instance->troopsSlots - 2;
    GameObject* list = Child("DeckWindow", "TroopsDataList");
    ASSERT_NE(list, nullptr);
    for (GameObject* card : std::vector<GameObject*>(list->Children())) {
        auto* c = card->GetComponent<DeckContentItemCtrl>();
        if (!card->ActiveSelf() || c->isSelected || !Utils::IsTroopHired(c->itemId)) continue;
        Tap(card->Find("BG"));
    }
    EXPECT_EQ(static_cast<int>(Utils::GetDeck().size()),
              std::min<int>(capacity, static_cast<int>(Items::instance->GetUnlockedUnits().size())));
    // The coin offer costs a fifth of the mission's coin reward and opens one more slot.
    const Data::CostData price = SceneController::instance->GetSlotPurchaseCost(10);
    GameObject* offers = Child("DeckWindow", "DeckPanel/SlotPurchaseItemsPanel");
    GameObject* coinOffer = nullptr;
    for (GameObject* o : offers->Children())
        if (o->ActiveSelf() && o->GetComponent<SlotItemCtrl>()->Options().isPurchaseByCoinItem) coinOffer = o;
    ASSERT_NE(coinOffer, nullptr);
    EXPECT_EQ(UIFind::TextOf(coinOffer, "PurchaseByCoinPanel/PurchaseCostResourceItem/CountText"),
              std::to_string(price.cost));
    Utils::SetCoinCount(price.cost + 3);
    Tap(coinOffer->Find("PurchaseByCoinPanel"));
    EXPECT_EQ(Utils::GetCoinCount(), 3) << "paid once";
    EXPECT_TRUE(SceneController::instance->War().slotUnlockedByPurchase);
    EXPECT_FALSE(coinOffer->ActiveSelf()) << "the offer is gone";
}

TEST_F(MetaWindowsTest, ACrateCreditsWhatItShowsEvenWhenClosedEarly) {
    EXPECT_EQ(CrateOpenWindowCtrl::LayoutAngles(1), std::vector<float>{90.0f});
    EXPECT_EQ(CrateOpenWindowCtrl::LayoutAngles(3), (std::vector<float>{0.0f, 90.0f, 180.0f}));
    EXPECT_EQ(CrateOpenWindowCtrl::LayoutAngles(5), (std::vector<float>{0.0f, 45.0f, 90.0f, 135.0f, 180.0f}));

    BootReturningPlayer(9);
    const int coins = Utils::GetCoinCount();
    // Two military crates: the first opened by a tap, the second left when the window is closed.
    UIController::instance->ShowCrateOpenWindow(291, 2);
    Step();
    Tap(Child("CrateOpenWindow", "CrateButton"));
    Seconds(1.2f);
    CrateOpenWindowCtrl* crate = CrateOpenWindowCtrl::instance;
    ASSERT_NE(crate, nullptr);
    ASSERT_FALSE(crate->Revealed().empty());
    // Guaranteed 150 coins per crate.
    EXPECT_EQ(Utils::GetCoinCount(), coins + 150) << "credited when rolled, before the show";
    crate->Close();
    Step(2);
    EXPECT_EQ(Utils::GetCoinCount(), coins + 300) << "the crate left unopened is credited on close";
}

TEST_F(MetaWindowsTest, ShopPurchasesChangeTheStoreOnce) {
    BootReturningPlayer(9);
    Tap(Child("MainMenuWindow", "MenuPanel/MainRow/ShopButton"));
    Step();
    ShopWindowCtrl* shop = ShopWindowCtrl::instance;
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->ShownSet(), 286);
    EXPECT_EQ(Child("ShopWindow", "TabComponent")->Children().size(), 3u) << "no map-pack tab";
    // Item 6001: 500 coins for 10 cash, confirmed in the purchase window.
    Utils::SetCashCount(25);
    const int coins = Utils::GetCoinCount();
    GameObject* card = Child("ShopWindow", "ShopSetItemMain/DataList")->Children().front();
    Tap(card);
    if (__Config::IsDevelopment()) {
        // Development builds buy at a tap, with no confirmation window.
        Seconds(1.0f);
        EXPECT_EQ(Window("PurchaseItemWindow"), nullptr);
        EXPECT_EQ(Utils::GetCashCount(), 15);
        EXPECT_EQ(Utils::GetCoinCount(), coins + 500);
        return;
    }
    ASSERT_NE(Window("PurchaseItemWindow"), nullptr);
    Tap(Child("PurchaseItemWindow", "Panel/BuyButton"));
    Seconds(1.0f);
    EXPECT_EQ(Utils::GetCashCount(), 15);
    EXPECT_EQ(Utils::GetCoinCount(), coins + 500);
    // Too little cash: nothing is granted.
    Utils::SetCashCount(5);
    Tap(card);
    Tap(Child("PurchaseItemWindow", "Panel/BuyButton"));
    Seconds(1.0f);
    EXPECT_EQ(Utils::GetCashCount(), 5);
    EXPECT_EQ(Utils::GetCoinCount(), coins + 500);
}

// The timed boosters a shop item or a crate shows are what the player gets: each credited once,
// on disk before the collection is over, and still there after a restart.
TEST_F(MetaWindowsTest, TimedBoostersFromTheShopAndACrateAreCreditedOnce) {
    BootReturningPlayer(9);
    Utils::SetCashCount(100);
    auto document = [] {
        StoreData d;
        engine::json::ReadRecord(engine::Prefs::GetString("BrastorKethaStoreKey"), d);
        return d;
    };
    auto buy = [&](int set, int shopItem) {
        if (!Showing(ShopWindowCtrl::instance)) Tap(Child("MainMenuWindow", "MenuPanel/MainRow/ShopButton"));
        for (GameObject* tab : Child("ShopWindow", "TabComponent")->Children())
            if (tab->GetComponent<ShopWindowTabItemCtrl>()->setId == set) Tap(tab);
        ASSERT_EQ(ShopWindowCtrl::instance->ShownSet(), set);
        GameObject* card = nullptr;
        for (GameObject* c : Child("ShopWindow", "ShopSetItemMain/DataList")->Children())
            if (c->ActiveSelf() && c->GetComponent<ShopItemCtrl>()->IdMain == shopItem) card = c;
        ASSERT_NE(card, nullptr) << shopItem;
        Tap(card);
        TapIfShown(Child("PurchaseItemWindow", "Panel/BuyButton"));
    };
    // "Iron Shield x3" for 14 cash: three shields, once.
    buy(658, 6026);
    Seconds(0.6f);
    EXPECT_EQ(Utils::GetCashCount(), 86);
    EXPECT_EQ(Utils::GetBoosterCount(107), 3);
    EXPECT_EQ(document().boosterShieldCount, 3) << "saved";
    Seconds(2.0f);
    EXPECT_EQ(Utils::GetBoosterCount(107), 3) << "credited once";

    // The booster crate's guaranteed entry stands for one of each of the first boosters: 106, 107
    // and 108 once each, credited as the crate is rolled, whatever the show does after.
    buy(1001, 534);
    ASSERT_NE(Window("CrateOpenWindow"), nullptr);
    Tap(Child("CrateOpenWindow", "CrateButton"));
    Seconds(8.0f);
    EXPECT_EQ(Window("CrateOpenWindow"), nullptr);
    EXPECT_EQ(Utils::GetBoosterCount(106), 1);
    EXPECT_EQ(Utils::GetBoosterCount(107), 4);
    EXPECT_EQ(Utils::GetBoosterCount(108), 1);
    const StoreData saved = document();
    EXPECT_EQ(saved.boosterProduction2XCount, 1);
    EXPECT_EQ(saved.boosterAttack2XCount, 1);

    GameRunner::Finish(0);
    engine::Storage::Reset();
    IO::_ResetForTests();
    Boot();
    EXPECT_EQ(Utils::GetBoosterCount(106), 1);
    EXPECT_EQ(Utils::GetBoosterCount(107), 4);
    EXPECT_EQ(Utils::GetBoosterCount(108), 1);
}

// The path from the first start, through scripted pointer events alone while the game runs its
// frames: the intro battle, the main menu (through the pause window of the battle that follows),
// the missions window, mission 2 won by the player's own presses, its rewards collected, the
// campaign up to the shop's opening, a crate bought and opened, a unit hired and upgraded in the
// troops window and put in the deck, the next mission started; then the program quits and starts
// again on the same data folder and finds the same progress document.
TEST_F(MetaWindowsTest, FirstStartToTheShopAndANewRecruitSurvivesARestart) {
    if (__Config::IsDevelopment())
        GTEST_SKIP() << "development builds count every tutorial as played, so no intro";
    Boot();
    ASSERT_NE(Window("MissionLoadingWindow"), nullptr) << "a new player starts in the intro battle";
    EXPECT_EQ(UIFind::TextOf(Window("MissionLoadingWindow"), "MissionText"), "1");
    ASSERT_TRUE(PlayTheBattle());
    ASSERT_TRUE(ResultWindowCtrl::instance->IsVictory());
    EXPECT_TRUE(LocalStore2::instance->IsTutorialPlayed(112));
    // The intro's OK goes straight into mission 2; its pause window leads home.
    Tap(Child("ResultWindow", "Panel/Buttons/NextButton"));
    // Its tutorial is played first: the battle does not pause while one runs.
    ASSERT_TRUE(RunUntil([] { return InBattle(); }, 5.0f));
    ASSERT_TRUE(RunUntil([] { return !PlayAFrame() && InBattle() && !TutorialPlaying(); }, 30.0f));
    Tap(Child("GameOverlayWindow", "TopContainer/PauseButton"));
    Tap(Child("PauseWindow", "Panel/MenuButton"));
    ASSERT_NE(Window("MainMenuWindow"), nullptr);
    EXPECT_EQ(Utils::GetLocation1Wins(), 1);

    // Mission 2 from the missions window; its rewards reach the store once the result is left.
    Tap(Child("MainMenuWindow", "MenuPanel/CampaignButton"));
    ASSERT_NE(MissionsWindowCtrl::instance, nullptr);
    EXPECT_EQ(MissionsWindowCtrl::instance->selectedMission, 2);
    Tap(Child("MissionsWindow", "BottomBar/BattleButton"));
    ASSERT_TRUE(PlayTheBattle());
    ASSERT_TRUE(ResultWindowCtrl::instance->IsVictory());
    std::map<int, int> listed;
    for (const auto& row : ResultWindowCtrl::instance->Rewards())
        listed[row.itemId] += row.count;
    const int coins = Utils::GetCoinCount(), xp = Utils::GetXP(), packs = Utils::GetBoosterCount(649);
    Tap(Child("ResultWindow", "Panel/Buttons/NextButton"));
    Seconds(1.0f);
    EXPECT_EQ(Utils::GetLocation1Wins(), 2);
    EXPECT_EQ(Utils::GetCoinCount(), coins + listed[148]);
    EXPECT_EQ(Utils::GetXP(), xp + listed[155]);
    EXPECT_EQ(Utils::GetBoosterCount(649), packs + listed[649]) << "the gift";

    // The campaign until the main menu offers the shop (more than six wins).
    while (Utils::GetLocation1Wins() < 7) {
        const int next = Utils::GetLocation1Wins() + 1;
        SCOPED_TRACE("mission " + std::to_string(next));
        ToMissions();
        ASSERT_EQ(MissionsWindowCtrl::instance->selectedMission, next);
        Tap(Child("MissionsWindow", "BottomBar/BattleButton"));
        if (next > 3) Tap(Child("DeckWindow", "DeckPanel/BattleButton"));
        ASSERT_TRUE(PlayTheBattle());
        Tap(Child("ResultWindow", "Panel/Buttons/NextButton"));
        Seconds(1.0f);
    }

    // A military crate from the quartermaster's tab, confirmed, then opened by a tap.
    ToMissions();
    Tap(Extensions::FindDeepChild(Window("MissionsWindow"), "MissionsBackButton"));
    Tap(Child("MainMenuWindow", "MenuPanel/MainRow/ShopButton"));
    ASSERT_NE(ShopWindowCtrl::instance, nullptr);
    for (GameObject* tab : Child("ShopWindow", "TabComponent")->Children())
        if (tab->GetComponent<ShopWindowTabItemCtrl>()->setId == 1001) Tap(tab);
    ASSERT_EQ(ShopWindowCtrl::instance->ShownSet(), 1001);
    GameObject* crateCard = nullptr;
    for (GameObject* card : Child("ShopWindow", "ShopSetItemMain/DataList")->Children())
        if (card->ActiveSelf() && card->GetComponent<ShopItemCtrl>()->IdMain == 293) crateCard = card;
    ASSERT_NE(crateCard, nullptr) << "the default shop sells crates";
    const int coinsForCrate = Utils::GetCoinCount();
    ASSERT_GE(coinsForCrate, 800) << "the campaign paid for a crate";
    Tap(crateCard);
    Tap(Child("PurchaseItemWindow", "Panel/BuyButton"));
    ASSERT_NE(Window("CrateOpenWindow"), nullptr);
    Tap(Child("CrateOpenWindow", "CrateButton"));
    Seconds(8.0f);
    EXPECT_EQ(Window("CrateOpenWindow"), nullptr) << "closed after the reveal";
    EXPECT_GE(Utils::GetCoinCount(), coinsForCrate - 800 + 150) << "paid, and the guaranteed coins credited";
    Tap(Child("ShopWindow", "CloseButton"));

    // The troops window from the main menu: the first unhired unit the coins pay for is hired, then
    // upgraded, by the action button.
    Tap(Child("MainMenuWindow", "MenuPanel/MainRow/TroopsButton"));
    ASSERT_NE(Window("TroopsWindow"), nullptr);
    Seconds(0.5f);  // the list fills a moment after the window opens
    UnitItemButtonCtrl* recruit = nullptr;
    for (UnitItemButtonCtrl* b : Window("TroopsWindow")->GetComponentsInChildren<UnitItemButtonCtrl>()) {
        const Data::SceneItemData* unit = Items::instance->GetSceneItemById(b->itemId);
        if (recruit == nullptr && !b->isLocked && !Utils::IsTroopHired(b->itemId) && unit->hireCost &&
            unit->hireCost->cost <= Utils::GetCoinCount() - 100)
            recruit = b;
    }
    ASSERT_NE(recruit, nullptr) << "an unhired unit the coins pay for";
    const int unit = recruit->itemId;
    GameObject* stats =
        Window("TroopsWindow")->GetComponentsInChildren<UnitsStatsComponentCtrl>().front()->GetGameObject();
    Tap(recruit->GetGameObject());
    Tap(UIFind::Child(stats, "Right/ActionButtonPanel/ActionButton"));
    EXPECT_TRUE(Utils::IsTroopHired(unit));
    EXPECT_TRUE(InDeck(unit)) << "a hire joins the deck where there is room";
    // The hire's experience is collected first; a rank it reaches sets the window up again, so the
    // recruit is chosen again.
    AcknowledgeRankUp();
    for (UnitItemButtonCtrl* b : Window("TroopsWindow")->GetComponentsInChildren<UnitItemButtonCtrl>())
        if (b->itemId == unit) Tap(b->GetGameObject());
    Tap(UIFind::Child(stats, "Right/ActionButtonPanel/ActionButton"));
    const int level = Utils::GetItemLevel(unit);
    EXPECT_EQ(level, 1) << "upgraded";
    Seconds(1.0f);
    Tap(Child("TroopsWindow", "Panel/BackButton"));

    // The next mission goes through the deck window, where the recruit joins the deck.
    ToMissions();
    const int next = Utils::GetLocation1Wins() + 1;
    ASSERT_EQ(MissionsWindowCtrl::instance->selectedMission, next);
    Tap(Child("MissionsWindow", "BottomBar/BattleButton"));
    ASSERT_NE(Window("DeckWindow"), nullptr);
    GameObject* card = nullptr;
    for (const char* list : {"TroopsDataList", "AirUnitsDataList"})
        for (GameObject* c : Child("DeckWindow", list)->Children())
            if (c->ActiveSelf() && c->GetComponent<DeckContentItemCtrl>()->itemId == unit) card = c;
    ASSERT_NE(card, nullptr);
    // Taken out and put back by taps on its card.
    Tap(card->Find("BG"));
    EXPECT_FALSE(InDeck(unit));
    Tap(card->Find("BG"));
    const std::vector<int> deck = Utils::GetDeck();
    EXPECT_TRUE(InDeck(unit)) << "the recruit is back in the deck";
    Tap(Child("DeckWindow", "DeckPanel/BattleButton"));
    ASSERT_TRUE(RunUntil([] { return InBattle(); }, 5.0f));
    EXPECT_EQ(SceneController::instance->currentMission, next);
    const std::string document = engine::Prefs::GetString("BrastorKethaStoreKey");

    GameRunner::Finish(0);
    engine::Storage::Reset();
    IO::_ResetForTests();
    Boot();
    EXPECT_NE(Window("MainMenuWindow"), nullptr) << "a returning player starts on the main menu";
    EXPECT_EQ(Window("MissionLoadingWindow"), nullptr);
    EXPECT_EQ(engine::Prefs::GetString("BrastorKethaStoreKey"), document);
    EXPECT_EQ(Utils::GetDeck(), deck);
    EXPECT_TRUE(Utils::IsTroopHired(unit));
    EXPECT_EQ(Utils::GetItemLevel(unit), level);
    Tap(Child("MainMenuWindow", "MenuPanel/CampaignButton"));
    EXPECT_EQ(MissionsWindowCtrl::instance->selectedMission, next) << "the mission left is offered again";
}

// `make screens` sets MUDFRONT_SCREENS to a folder: one run of the game draws every window of the
// meta-game off screen and writes a picture of each there.
TEST_F(MetaWindowsTest, PicturesForScreens) {
    if (PictureScreen::Folder().empty()) GTEST_SKIP() << "MUDFRONT_SCREENS not set";
    PictureScreen screen;
    ASSERT_TRUE(screen.IsOpen());
    auto shoot = [&](const char* name) {
        Step(2);
        PictureScreen::Write(name);
    };
    Boot();
    Step(20);
    shoot("loading.png");
    LocalStore2::instance->storeData.nickname = "Sgt. Avery";
    GoHomeWithWins(25);
    Utils::SetFuelCount(24);
    Utils::SetCoinCount(4250);
    Utils::SetCashCount(60);
    MainMenuWindowCtrl::instance->Refresh();
    shoot("main-menu.png");

    struct Page {
        LocationType type;
        int wins;
        const char* file;
    };
    for (const Page& p : {Page{LocationType::LOCATION_1, 5, "missions-first.png"},
                          Page{LocationType::GALLIPOLI, 99, "missions-gallipoli.png"},
                          Page{LocationType::SOMME, 0, "missions-somme.png"}}) {
        Utils::SetWins(LocationType::LOCATION_1, p.type == LocationType::LOCATION_1 ? p.wins : 96);
        if (p.type != LocationType::LOCATION_1) Utils::SetWins(p.type, p.wins);
        engine::Prefs::SetInt("last_played_location_type", static_cast<int>(p.type));
        WindowController::instance->CloseAllWindows();
        UIController::instance->ShowMissionsWindow();
        shoot(p.file);
    }

    WindowController::instance->CloseAllWindows();
    for (int id : {57, 59, 58, 195}) {
        LocalStore2::instance->HireTroop(id, true);
        Utils::AddToDeck(id);
    }
    UIController::instance->ShowDeckWindow(26);
    shoot("deck.png");

    WindowController::instance->CloseAllWindows();
    UIController::instance->ShowMainMenuWindow();
    UIController::instance->ShowShopWindow(658);
    shoot("shop.png");
    ShopWindowCtrl::instance->Close();

    SceneController::RewardMap rewards{{148, 120}, {155, 40}};
    SceneController::instance->AddToEarnedRewards(&rewards);
    SceneController::instance->CheckAndUpdateEarnedRewards();
    shoot("collect-rewards.png");
    Seconds(1.0f);

    UIController::instance->ShowCrateOpenWindow(292, 1);
    Step();
    Tap(Child("CrateOpenWindow", "CrateButton"));
    Seconds(3.4f);
    shoot("crate-open.png");
}

// Out-of-range progress: the screens show the clamped or skipped value and leave the store as it is.
TEST_F(MetaWindowsTest, OutOfRangeProgressIsShownClampedAndKept) {
    BootReturningPlayer(3);
    LocalStore2* store = LocalStore2::instance;
    Utils::SetCoinCount(-40);
    std::vector<int> deck = Utils::GetDeck();
    deck.push_back(99999);
    store->storeData.deck = DeckList::Join(deck);
    store->SaveStoreData();
    engine::Prefs::SetInt("last_played_location_type", 7);
    engine::LogCapture log;
    WindowController::instance->CloseAllWindows();
    UIController::instance->ShowMainMenuWindow();
    Step(2);
    EXPECT_EQ(UIFind::TextOf(WindowController::instance->CoinResourcePanel, "CountText"), "0");
    UIController::instance->ShowMissionsWindow();
    Step();
    EXPECT_EQ(MissionsWindowCtrl::instance->currentPage, 0) << "an unknown location reads as location 1";
    UIController::instance->ShowDeckWindow(5);
    Step(2);
    GameObject* row = Child("DeckWindow", "DeckPanel/DeckDataList");
    int shown = 0;
    for (GameObject* card : row->Children())
        shown += card->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, static_cast<int>(deck.size()) - 1) << "the unknown unit is skipped";
    WindowController::instance->CloseAllWindows();
    UIController::instance->ShowMainMenuWindow();
    UIController::instance->ShowMissionsWindow();
    Step(2);
    EXPECT_EQ(Utils::GetCoinCount(), -40) << "nothing written back";
    EXPECT_EQ(store->storeData.deck, DeckList::Join(deck));
    EXPECT_EQ(engine::Prefs::GetInt("last_played_location_type", 0), 7);
    // Each bad value is logged at most once, however often the screens show it.
    for (const char* what : {"below zero", "names no location"}) {
        int lines = 0;
        for (const auto& e : log.Entries())
            lines += e.text.find(what) != std::string::npos ? 1 : 0;
        EXPECT_LE(lines, 1) << what;
    }
}

// A shop record whose linked items name an unlock before the crate still opens that crate, with
// its count; a shop refreshed twice still renders a tab once per tap; and the crate runs while the
// shop has paused a battle (real time).
TEST_F(MetaWindowsTest, CrateBuyFindsTheCrateEntryAndRunsWhilePaused) {
    BootReturningPlayer(9);
    auto& item = const_cast<Data::ShopItemData&>(*Items::instance->GetShopItem(293));
    item.linkedRewardItems.clear();
    item.linkedRewardItems.Add(545, 1);
    item.linkedRewardItems.Add(291, 2);
    Utils::SetCoinCount(5000);
    UIController::instance->ShowShopWindow(285, {285, 286});
    Step();
    ShopWindowCtrl::instance->Refresh();
    ShopWindowCtrl::instance->Refresh();
    engine::LogCapture log;
    Tap(Child("ShopWindow", "TabComponent")->Children().back());
    int rendered = 0;
    for (const auto& e : log.Entries())
        rendered += e.text == "List286" ? 1 : 0;
    EXPECT_EQ(rendered, 1);
    Tap(Child("ShopWindow", "TabComponent")->Children().front());
    IAPController::instance->FinishBuy(293);
    Step();
    ASSERT_NE(CrateOpenWindowCtrl::instance, nullptr);
    EXPECT_EQ(CrateOpenWindowCtrl::instance->CratesLeft(), 1) << "two crates: one on show, one left";
    engine::Time::timeScale = 0.0f;
    Tap(Child("CrateOpenWindow", "CrateButton"));
    Seconds(2.5f);
    EXPECT_FALSE(CrateOpenWindowCtrl::instance->Revealed().empty()) << "revealed with the game paused";
    engine::Time::timeScale = 1.0f;
}

// A second grant while a collection is pending credits the first at once; the first window's
// timer then finds nothing to credit twice.
TEST_F(MetaWindowsTest, ASecondGrantCreditsTheFirstOnceAndOnlyOnce) {
    BootReturningPlayer(3);
    const int coins = Utils::GetCoinCount();
    SceneController::RewardMap first{{148, 50}}, second{{148, 7}};
    SceneController::instance->AddToEarnedRewards(&first);
    SceneController::instance->CheckAndUpdateEarnedRewards();
    Step();
    ASSERT_NE(CollectRewardsWindowCtrl::instance, nullptr);
    SceneController::instance->AddToEarnedRewards(&second);
    EXPECT_EQ(Utils::GetCoinCount(), coins + 50) << "the pending grant is credited first";
    SceneController::instance->CheckAndUpdateEarnedRewards();
    Seconds(1.5f);
    EXPECT_EQ(Utils::GetCoinCount(), coins + 57);
    EXPECT_EQ(CollectRewardsWindowCtrl::instance, nullptr) << "every collection window closed";
}

TEST_F(MetaWindowsTest, RestartLeavesOnlyTheMainMenuOpen) {
    BootReturningPlayer(9);
    UIController::instance->ShowShopWindow(286);
    UIController::instance->ShowCrateOpenWindow(291, 1);
    Step();
    WindowController::instance->CloseAllWindows();
    UIController::instance->ShowMissionsWindow();
    UIController::instance->ShowShopWindow(286);
    Step();
    ASSERT_GE(WindowController::instance->OpenWindows().size(), 2u);
    Main::nativeMessageWindowShow = true;
    Main::instance->OnMessagePopupComplete(0);
    Step(2);
    const auto open = WindowController::instance->OpenWindows();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open.front(), MainMenuWindowCtrl::instance);
    EXPECT_FALSE(Main::nativeMessageWindowShow);

    // The settings window's developer button restarts the same way.
    UIController::instance->ShowSettingsWindow();
    UIController::instance->ShowShopWindow(286);
    Step();
    SettingsWindowCtrl* settings = nullptr;
    for (ClosableWindowCtrl* w : WindowController::instance->OpenWindows())
        if (auto* s = dynamic_cast<SettingsWindowCtrl*>(w)) settings = s;
    ASSERT_NE(settings, nullptr);
    settings->OnClickRestartAppButton();
    Step(2);
    const auto after = WindowController::instance->OpenWindows();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after.front(), MainMenuWindowCtrl::instance);
}

}  // namespace
