/*
 * Opens the game's windows one by one and saves a picture of each. The test first sets up a
 * drawing backend, sprites, a camera, the texts and a player with some progress, then runs a table
 * of openers through one loop that steps, writes the picture and cleans up. The pictures are not
 * compared with anything; a failure means that the screen did not open or that a picture could not
 * be read or written.
 */
#include "progress/StoreClock.h"
#include "ui/windows/DailyRewardsCalendar.h"
#include "ui/windows/SettingsWindowCtrl.h"

#include "engine/render/Camera.h"
#include "engine/ui/UISpriteLoader.h"
#include "game/ui/windows/WindowsFixture.h"
#include "progress/LocalizationController.h"
#include "support/PictureScreen.h"

namespace {

using windowstest::WindowsTest;

// `make screens` sets MUDFRONT_SCREENS to a folder: one picture per window around the battles,
// each opened through its opener as the main menu would, drawn off screen at 1280 x 720.
class WindowScreensTest : public WindowsTest {};

TEST_F(WindowScreensTest, WindowPicturesForScreens) {
    if (PictureScreen::Folder().empty()) GTEST_SKIP() << "MUDFRONT_SCREENS not set";
    // Drops the headless size that the fixture set, before the real off-screen frame takes over.
    engine::UIScreen::Reset();
    engine::Storage::SetGeneratedAssetsDir(MUDFRONT_GENERATED_DIR);
    // Lives to the end of the test, because its destructor takes the graphics backend down.
    PictureScreen screen;
    ASSERT_TRUE(screen.IsOpen());
    // Loaded after the backend is in place; any load by the fixture came before it.
    engine::UISpriteLoader::LoadAll();
    engine::GameObject::Create("Camera")->AddComponent<engine::Camera>()->backgroundColor = {0.16f, 0.15f,
                                                                                             0.12f, 1};
    auto* lc = engine::GameObject::Create("Localization")->AddComponent<LocalizationController>();
    lc->localizationData = battletest::ReadAsset("localization.csv");
    lc->Init();

    InitReturningPlayer();
    Utils::SetXP(items->GetAllPlayerLevelItems()[3].requiredXP);
    store->HireTroop(57, true);
    store->SetItemLevel(56, 3);
    const std::vector<int> days = items->GetSevenDaysRewards();
    // The clock is pinned so that the pictures do not depend on today's date: the first reward is
    // claimed on one day and the calendar is then shown on the next.
    StoreClock::SetNowForTests(StoreClock::FromCivil(2024, 6, 1, 12, 0, 0));
    DailyRewardsCalendar::Claim(days[0]);
    StoreClock::SetNowForTests(StoreClock::FromCivil(2024, 6, 2, 12, 0, 0));

    struct Shot {
        const char* file;
        std::function<void()> open;
    } const shots[] = {
        {"custom_battle", [&] { ui->ShowCustomBattleWindow(); }},
        {"daily_rewards", [&] { ui->ShowDailyRewardsWindow(); }},
        {"troops", [&] { ui->ShowTroopsWindow("main_menu"); }},
        {"troops_mini", [&] { ui->ShowTroopsWindowMini(57); }},
        {"truck", [&] { ui->ShowTruckWindow(); }},
        {"boosters",
         [&] {
             // The name must match the one the loop looks for when it removes the host.
             engine::GameObject* host = engine::GameObject::Create("BoosterHost", wc->Overlay);
             auto* rt = host->AddComponent<engine::RectTransform>();
             // Anchors from 0 to 1 stretch the host over the whole overlay.
             rt->anchorMin = {0, 0};
             rt->anchorMax = {1, 1};
             engine::UITemplate::Load("BoosterContents", host);
         }},
        {"settings", [&] { ui->ShowSettingsWindow(); }},
        {"settings_language",
         [&] {
             ui->ShowSettingsWindow();
             if (SettingsWindowCtrl::instance != nullptr)
                 SettingsWindowCtrl::instance->ShowLanguageContainer();
         }},
        {"profile", [&] { ui->ShowProfileWindow(); }},
        {"feedback", [&] { ui->ShowFeedbackWindow(); }},
        {"login", [&] { ui->ShowLoginWindow(); }},
        {"rate", [&] { ui->ShowRateAppWindow(); }},
        {"share", [&] { ui->ShowShareAppWindow(); }},
        {"follow", [&] { ui->ShowSocialMediaWindow(); }},
        {"other_games", [&] { ui->ShowOtherGamesWindow(7201); }},
        {"fuel_ad", [&] { ui->ShowFuelRewardAdWindow(); }},
        {"pvp", [&] { ui->ShowPVPWindow(); }},
    };
    for (const Shot& s : shots) {
        s.open();
        // Twenty frames are a third of a second, which covers the 0.1 s the troop lists take to
        // appear.
        Step(20);
        // Saves the last frame drawn, so it has to come before the windows close.
        PictureScreen::Write(std::string(s.file) + ".png");
        wc->CloseAllWindows();
        // The booster host is a bare object and not a window, so closing the windows does not
        // remove it.
        if (engine::GameObject* host = wc->Overlay->Find("BoosterHost")) engine::Destroy(host, 0);
        // Lets the closing and the destruction run before the next window opens.
        Step(2);
    }
}

}  // namespace
