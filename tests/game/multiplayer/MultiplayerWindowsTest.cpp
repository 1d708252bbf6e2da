/*
 * Runs the multiplayer windows on a real canvas with the shipped templates, together with a battle
 * and a session. One test follows a quick game from the window's button through victory and
 * restart, one walks through the lobby's pages, and one writes pictures on request. Opening,
 * closing and the opponent's arrival take effect over frames, so the checks wait for them with
 * Step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/Config.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISpriteLoader.h"
#include "game/battle/BattleFixture.h"
#include "multiplayer/LocalGameWindowCtrl.h"
#include "multiplayer/MC_NPCHelperCtrl.h"
#include "multiplayer/MultiplayerController.h"
#include "multiplayer/MultiplayerWindows.h"
#include "progress/UtilsStore.h"
#include "support/PictureScreen.h"
#include "ui/ToolTipComponentCtrl.h"
#include "ui/WindowController.h"

namespace {

using battletest::BattleTest;

// The battle, the multiplayer session and the shipped window templates on a canvas.
class MultiplayerWindowsTest : public BattleTest {
protected:
    // The order matters. Storage needs its folders before the sprites are loaded from them, and
    // the UI classes and windows are registered before any test opens a window. The layers have to
    // exist before Init.
    void SetUp() override {
        BattleTest::SetUp();
        InitReturningPlayer();
        engine::Storage::SetFolders(folder.Path(), MUDFRONT_SOURCE_ASSETS_DIR);
        engine::Storage::SetGeneratedAssetsDir(MUDFRONT_GENERATED_DIR);
        engine::UIScreen::SetSize(1280, 720);
        engine::UISpriteLoader::LoadAll();
        RegisterUIClasses();
        MultiplayerWindows::Register();
        engine::GameObject* root = engine::GameObject::Create("UI");
        root->AddComponent<engine::Canvas>();
        root->AddComponent<engine::RectTransform>();
        windows = root->AddComponent<WindowController>();
        // Loops over the addresses of the two layer fields, so each receives its own full-size
        // object under the UI root.
        for (auto* layer : {&windows->Overlay, &windows->PopupOverlay}) {
            *layer = engine::GameObject::Create("Layer", root);
            (*layer)->AddComponent<engine::RectTransform>()->Stretch();
        }
        windows->Init();
        session = engine::GameObject::Create("Session")->AddComponent<MultiplayerController>();
    }
    // Sprites and screen size are global, so they are cleared here to keep them from leaking into
    // later tests; the battle goes last.
    void TearDown() override {
        engine::UISprites::Clear();
        engine::UIScreen::Reset();
        BattleTest::TearDown();
    }
    // Clicks through the button's event, so a template whose button is not wired fails as well. An
    // ASSERT here returns from Press only; the calling test goes on.
    static void Press(ClosableWindowCtrl* window, const char* path) {
        ASSERT_NE(window, nullptr);
        engine::GameObject* o = window->GetGameObject()->Find(path);
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<engine::Button>()->onClick.Raise();
    }
    static std::string TextOf(ClosableWindowCtrl* window, const char* path) {
        engine::GameObject* o = window->GetGameObject()->Find(path);
        return o != nullptr && o->GetComponent<engine::Text>() != nullptr
                   ? o->GetComponent<engine::Text>()->GetText()
                   : "<none>";
    }

    WindowController* windows = nullptr;
    MultiplayerController* session = nullptr;
};

// From the multiplayer window's test button to the end of the battle, which is no campaign result.
TEST_F(MultiplayerWindowsTest, AQuickGameStartsFromTheWindowAndEndsOutsideTheCampaign) {
    ui->ShowMultiplayerWindow();
    MultiplayerWindowCtrl* window = MultiplayerWindowCtrl::instance;
    ASSERT_NE(window, nullptr);
    // Shown in development builds only; its handler is the same in every build.
    EXPECT_EQ(window->NPCButton->ActiveSelf(), __Config::IsDevelopment());
    // Calls the handler directly, because the button may be inactive in this build.
    window->OnClickNPCButton();
    // 100 steps of 0.05 s, enough to cover the longest wait for the opponent.
    Step(static_cast<int>(5.0f / 0.05f), 0.05f);  // the opponent joins after 3 or 4 s
    ASSERT_NE(manager->stage, nullptr);
    EXPECT_TRUE(manager->Mission().isQuickGame);
    EXPECT_EQ(MultiplayerWindowCtrl::instance, nullptr);  // closed by the start

    const Data::LocationType location = items->GetLocationTypeFromMission(101);
    // Read before the victory, so that the later comparison shows whether the quick game was
    // counted as a campaign win.
    const int wins = Utils::GetWins(location);
    manager->Victory();
    Step(1);
    EXPECT_EQ(Utils::GetWins(location), wins);
    EXPECT_TRUE(ui->results.empty());  // not the campaign's result window
    // The opponent's decisions end with the war.
    Step(20, 0.05f);
    EXPECT_FALSE(session->npcHelper->IsDeciding());

    // A restart closes the multiplayer result.
    engine::Templates::Register("ResultWindowMultiplayer", [] {
        // A bare window is enough, since only its opening and closing are checked.
        auto* o = engine::GameObject::Create("ResultWindowMultiplayer");
        o->AddComponent<ClosableWindowCtrl>();
        return o;
    });
    auto options = std::make_shared<ClosableWindowOptions>();
    options->noQueue = true;
    ClosableWindowCtrl* result = windows->ShowWindow("ResultWindowMultiplayer", options);
    // The window has to be open at this point, or the empty window list after the restart would
    // prove nothing.
    ASSERT_NE(result, nullptr);
    session->RestartGame();
    Step(1);
    EXPECT_TRUE(windows->OpenWindows().empty());
    // Closing the result is not enough: the restart must also leave a stage to play on.
    EXPECT_NE(manager->stage, nullptr);
}

TEST_F(MultiplayerWindowsTest, TheLobbyShowsItsPagesAndLeavesToTheMultiplayerWindow) {
    ui->ShowLocalGameWindow();
    LocalGameWindowCtrl* lobby = LocalGameWindowCtrl::instance;
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(TextOf(lobby, "Panel/LookingClientsContainer/FoundedPlayersCountText"), "FOUND 0 PLAYERS");
    EXPECT_EQ(TextOf(lobby, "Panel/LookingClientsContainer/PlayerNameBox/PlayerNameText"),
              "(LOOKING FOR PLAYERS)");
    // Pressed by path in the template, which also checks that the template's names and the
    // button's wiring match the code.
    Press(lobby, "Panel/LookingClientsContainer/HostButton");
    EXPECT_TRUE(lobby->JoinLobbyContainer->ActiveSelf());
    EXPECT_FALSE(lobby->LookingClientsContainer->ActiveSelf());
    EXPECT_EQ(TextOf(lobby, "Panel/JoinLobbyContainer/UserComponent/Name/Text"), "Searching.");
    lobby->OnClickBackButton();
    EXPECT_TRUE(lobby->LookingClientsContainer->ActiveSelf());
    // The first back returned to the search page, so this one closes the lobby.
    lobby->OnClickBackButton();
    // The close finishes during these steps. After them the lobby pointer must not be used, so the
    // checks go through the instances.
    Step(2);
    EXPECT_EQ(LocalGameWindowCtrl::instance, nullptr);
    EXPECT_NE(MultiplayerWindowCtrl::instance, nullptr);
}

// `make screens` sets MUDFRONT_SCREENS: the multiplayer window and the lobby's search page are
// written there as multiplayer.png and lobby.png.
TEST_F(MultiplayerWindowsTest, PicturesForScreens) {
    if (PictureScreen::Folder().empty()) GTEST_SKIP() << "MUDFRONT_SCREENS not set";
    // Drops the fixed 1280 by 720 size from SetUp before the picture screen opens.
    engine::UIScreen::Reset();
    PictureScreen screen;
    ASSERT_TRUE(screen.IsOpen());
    engine::GameObject::Create("Camera")->AddComponent<engine::Camera>()->backgroundColor =
        engine::Color{0.29f, 0.25f, 0.19f, 1};
    ui->ShowMultiplayerWindow();
    // The picture shows the test button too, as a development build does.
    MultiplayerWindowCtrl::instance->NPCButton->SetActive(true);
    // Gives the window two frames to settle before the picture is written.
    Step(2);
    PictureScreen::Write("multiplayer.png");
    // Closed first, so that this window does not stay behind the lobby in the second picture.
    MultiplayerWindowCtrl::instance->Close();
    ui->ShowLocalGameWindow();
    Step(2);
    PictureScreen::Write("lobby.png");
    LocalGameWindowCtrl::instance->Close();
    // Lets the close run while the fixture is still alive.
    Step(1);
}

}  // namespace
