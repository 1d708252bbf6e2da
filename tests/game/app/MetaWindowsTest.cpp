// The meta-game's windows in the real game: start-up with the window host, progress in a fresh
// data folder, the windows opened and pressed through the pointer as a player would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "app/Main.h"
#include "battle/BattleEvents.h"
#include "battle/SceneController.h"
#include "data/Config.h"
#include "data/IO.h"
#include "data/Items.h"
#include "data/MarketItemData.h"
#include "engine/backend/sdl/SdlFont.h"
#include "engine/backend/sdl/SdlVideo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/image/ImageCodec.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Graphics.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderer.h"
#include "progress/DeckList.h"
#include "progress/LocalStore2.h"
#include "progress/UtilsStore.h"
#include "services/ConsentInitializer.h"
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
#include "ui/windows/MainMenuWindowCtrl.h"
#include "ui/windows/MissionsWindowCtrl.h"
#include "ui/windows/OtherGamesWindowCtrl.h"
#include "ui/windows/RateAppWindowCtrl.h"
#include "ui/windows/SettingsWindowCtrl.h"
#include "ui/windows/ShopWindowCtrl.h"
#include "ui/windows/TroopsWindowCtrl.h"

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
        // Lists filled this frame are laid out first, as a drawn frame would have them.
        engine::EventSystem::UpdateLayouts();
        const engine::Rect r = rt->CanvasRect();
        const engine::Vector2 p = rt->GetCanvas()->CanvasToScreen({r.x + r.width / 2, r.y + r.height / 2});
        engine::Input::QueueMouseButton(0, true, p);
        Step();
        engine::Input::QueueMouseButton(0, false, p);
        Step();
    }
    static GameObject* Window(const char* name) { return GameObject::FindActive(name); }
    static GameObject* Child(const char* window, const char* path) {
        return UIFind::Child(Window(window), path);
    }
    static bool Shown(const char* window, const char* path) {
        GameObject* o = Child(window, path);
        return o != nullptr && o->ActiveInHierarchy();
    }
    // Starts the mission's battle (as the loading window does), wins it and goes home as the result
    // window's home button does; the collection window credits the rewards.
    static void WinTheBattle() {
        Seconds(2.2f);
        SceneController* battle = SceneController::instance;
        ASSERT_TRUE(battle->warStarted) << "the loading window handed the battle over";
        battle->Victory();
        // The test leaves through the menu rather than the result window's OK (which starts the
        // next campaign mission after the first); the window goes as OK would close it.
        if (ResultWindowCtrl::instance != nullptr) ResultWindowCtrl::instance->Close();
        battle->UnloadMission();
        UIController::instance->ShowMainMenuWindow();
        Seconds(1.0f);
    }
    // The missions window from the main menu, unless the OK of a rank reached on the way (which
    // is acknowledged first) has opened it already.
    static void OpenMissions() {
        Seconds(3.0f);  // a collection still counting may yet reach a new rank
        for (ClosableWindowCtrl* w : WindowController::instance->OpenWindows())
            if (auto* rank = dynamic_cast<NewRankWindowCtrl*>(w)) rank->OnClickOKButton();
        Step();
        if (MissionsWindowCtrl::instance != nullptr && MissionsWindowCtrl::instance->IsActive()) return;
        Tap(Child("MainMenuWindow", "MenuPanel/CampaignButton"));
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

    OpenMissions();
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
    OpenMissions();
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
        Utils::SetWins(c.lastPlayed, 0);
    }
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

TEST_F(MetaWindowsTest, BattleButtonRefusesWithoutChangingAnything) {
    BootReturningPlayer(2);
    UIController::instance->ShowMissionsWindow();
    Step();
    MissionsWindowCtrl* w = MissionsWindowCtrl::instance;
    ASSERT_EQ(w->selectedMission, 3);
    std::vector<std::string> messages;
    BattleEvents::OnMessage.Add([&](const std::string& m, float) { messages.push_back(m); }, w);
    engine::Prefs::SetInt("PlayingLevel", 0);
    Utils::SetFuelCount(0);
    Tap(Child("MissionsWindow", "BottomBar/BattleButton"));
    EXPECT_EQ(messages, std::vector<std::string>{"No Fuel!"});
    EXPECT_NE(Window("MissionsWindow"), nullptr) << "the window stays";
    EXPECT_EQ(Utils::GetFuelCount(), 0);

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

// The path from the first start: the intro battle, the menu, missions 2 to 4 through the missions
// and deck windows, rewards collected, a crate bought and opened, a unit hired and upgraded (the
// troops window is another part of the game: its two purchases are made as it makes them) and put
// in the deck; then the program starts again on the same data folder and finds all of it.
TEST_F(MetaWindowsTest, FirstStartToTheFourthMissionSurvivesARestart) {
    if (__Config::IsDevelopment())
        GTEST_SKIP() << "development builds count every tutorial as played, so no intro";
    Boot();
    ASSERT_NE(Window("MissionLoadingWindow"), nullptr) << "a new player starts in the intro battle";
    EXPECT_EQ(UIFind::TextOf(Window("MissionLoadingWindow"), "MissionText"), "1");
    WinTheBattle();
    ASSERT_NE(Window("MainMenuWindow"), nullptr);
    EXPECT_EQ(Utils::GetLocation1Wins(), 1);

    const int coinsBefore = Utils::GetCoinCount();
    OpenMissions();
    ASSERT_NE(MissionsWindowCtrl::instance, nullptr);
    EXPECT_EQ(MissionsWindowCtrl::instance->selectedMission, 2);
    Tap(Child("MissionsWindow", "BottomBar/BattleButton"));
    WinTheBattle();
    EXPECT_EQ(Utils::GetLocation1Wins(), 2);
    EXPECT_GT(Utils::GetCoinCount(), coinsBefore) << "the victory's coins were collected";

    // A crate from the crate set of the shop, confirmed, then opened by a tap.
    Utils::SetCoinCount(Utils::GetCoinCount() + 800);
    const int coinsForCrate = Utils::GetCoinCount();
    UIController::instance->ShowShopWindow(285, {285});
    Step();
    Tap(Child("ShopWindow", "ShopSetItemMain/DataList")->Children().front());
    Tap(Child("PurchaseItemWindow", "Panel/BuyButton"));
    ASSERT_NE(Window("CrateOpenWindow"), nullptr);
    Tap(Child("CrateOpenWindow", "CrateButton"));
    Seconds(8.0f);
    EXPECT_EQ(Window("CrateOpenWindow"), nullptr) << "closed after the reveal";
    EXPECT_GE(Utils::GetCoinCount(), coinsForCrate - 800 + 150) << "paid, and the guaranteed coins credited";
    Tap(Child("ShopWindow", "CloseButton"));

    // The troops window's hire and upgrade.
    int unit = -1;
    for (int id : Items::instance->GetUnlockedUnits())
        if (!Utils::IsTroopHired(id)) {
            unit = id;
            break;
        }
    ASSERT_NE(unit, -1);
    Utils::SetCoinCount(Utils::GetCoinCount() + 100000);
    ASSERT_TRUE(SceneController::instance->HireTroop(unit));
    ASSERT_TRUE(SceneController::instance->UpgradeItem(unit));
    const int level = Utils::GetItemLevel(unit);
    Seconds(1.0f);  // their experience is collected first; a battle press waits for it

    for (int mission = 3; mission <= 4; ++mission) {
        OpenMissions();
        ASSERT_NE(MissionsWindowCtrl::instance, nullptr);
        ASSERT_EQ(MissionsWindowCtrl::instance->selectedMission, mission);
        Tap(Child("MissionsWindow", "BottomBar/BattleButton"));
        if (mission == 4) {
            ASSERT_NE(Window("DeckWindow"), nullptr);
            const std::vector<int> before = Utils::GetDeck();
            ASSERT_LT(before.size(), static_cast<std::size_t>(Items::instance->troopsSlots - 2))
                << "room in the deck";
            if (std::find(before.begin(), before.end(), unit) == before.end()) {
                GameObject* card = nullptr;
                for (GameObject* c : Child("DeckWindow", "TroopsDataList")->Children())
                    if (c->GetComponent<DeckContentItemCtrl>()->itemId == unit) card = c;
                if (card == nullptr)
                    for (GameObject* c : Child("DeckWindow", "AirUnitsDataList")->Children())
                        if (c->GetComponent<DeckContentItemCtrl>()->itemId == unit) card = c;
                ASSERT_NE(card, nullptr);
                Tap(card->Find("BG"));
            }
            const std::vector<int> deck = Utils::GetDeck();
            EXPECT_NE(std::find(deck.begin(), deck.end(), unit), deck.end())
                << "the hired unit joined the deck";
            Tap(Child("DeckWindow", "DeckPanel/BattleButton"));
        }
        WinTheBattle();
        EXPECT_EQ(Utils::GetLocation1Wins(), mission);
    }
    const int coins = Utils::GetCoinCount();
    const std::vector<int> deck = Utils::GetDeck();

    GameRunner::Finish(0);
    engine::Storage::Reset();
    IO::_ResetForTests();
    Boot();
    EXPECT_NE(Window("MainMenuWindow"), nullptr) << "a returning player starts on the main menu";
    EXPECT_EQ(Window("MissionLoadingWindow"), nullptr);
    EXPECT_EQ(Utils::GetLocation1Wins(), 4);
    EXPECT_EQ(Utils::GetCoinCount(), coins);
    EXPECT_EQ(Utils::GetDeck(), deck);
    EXPECT_TRUE(Utils::IsTroopHired(unit));
    EXPECT_EQ(Utils::GetItemLevel(unit), level);
    Tap(Child("MainMenuWindow", "MenuPanel/CampaignButton"));
    EXPECT_EQ(MissionsWindowCtrl::instance->selectedMission, 5) << "the next mission";
}

// `make screens` sets MUDFRONT_SCREENS to a folder: one run of the game draws every window of the
// meta-game off screen and writes a picture of each there.
TEST_F(MetaWindowsTest, PicturesForScreens) {
    const char* dir = std::getenv("MUDFRONT_SCREENS");
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "MUDFRONT_SCREENS not set";
    engine::VideoOptions video;
    video.offscreen = true;
    video.keepLastFrame = true;
    video.width = 1280;
    video.height = 720;
    auto screen = engine::SdlVideo::Open(video);
    ASSERT_NE(screen, nullptr);
    engine::Graphics::SetBackend(&screen->Renderer());
    engine::SdlFont::Install();
    engine::UIRenderer::Install();
    auto shoot = [&](const char* name) {
        Step(2);
        engine::Texture frame;
        ASSERT_TRUE(engine::Graphics::ReadScreen(frame));
        const auto png = engine::ImageCodec::EncodePng(frame);
        std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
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

    engine::Graphics::SetOverlay(nullptr);
    engine::SdlFont::Shutdown();
    engine::Graphics::SetBackend(nullptr);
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
