// Consent at start-up in the real game: a first start in the window asks through the consent
// form, the answer is kept, and a later start asks nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "app/Main.h"
#include "data/Enums.h"
#include "data/IO.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/AdMediation.h"
#include "engine/render/Graphics.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "progress/UtilsStore.h"
#include "services/ConsentInitializer.h"
#include "services/LocalAdProvider.h"
#include "support/DriverLeaks.h"
#include "support/PictureScreen.h"
#include "support/PointerTap.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/EngineTest.h"
#include "ui/ClosableWindowCtrl.h"
#include "ui/WindowController.h"

namespace {

class ConsentStartupTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Input::Reset();
        engine::UIScreen::SetSize(1280, 720);
    }
    void TearDown() override {
        Shutdown();
        engine::Input::Reset();
        engine::UIScreen::Reset();
        EngineTest::TearDown();
    }

    // Start-up on the shared data folder, to the hand-over and a second beyond it.
    void Boot(bool window) {
        CommandLine options;
        options.headless = true;
        options.seed = 1;
        options.dataDir = data.Path().string();
        options.assetsDir = (std::filesystem::path(MUDFRONT_SOURCE_DIR) / "assets").string();
        Main::windowsWanted = window;
        ASSERT_TRUE(GameRunner::Start(options)) << Main::startupError;
        ASSERT_TRUE(GameRunner::RunUntilMainMenu()) << Main::startupError;
        Step(60);
    }
    static void Shutdown() {
        Main::windowsWanted = false;
        GameRunner::Finish(0);
        engine::Storage::Reset();
        IO::_ResetForTests();
        Main::startupError.clear();
    }
    static engine::GameObject* Form() {
        if (WindowController::instance == nullptr) return nullptr;
        for (ClosableWindowCtrl* w : WindowController::instance->OpenWindows())
            if (w->GetGameObject()->name == "ConsentWindow") return w->GetGameObject();
        return nullptr;
    }
    // A click at the centre of the object, through the input queue and the event system.
    static void Click(const engine::GameObject* o) {
        testsupport::TapCentre(*o->GetComponent<engine::RectTransform>(), [] { Step(); });
    }

    testing_storage::TempFolder data;
};

TEST_F(ConsentStartupTest, AFirstStartInTheWindowAsksOnceAndKeepsTheAnswer) {
    Boot(true);
    engine::GameObject* form = Form();
    ASSERT_NE(form, nullptr) << "the first start shows the consent form";
    // The new player's first battle opened its windows meanwhile; the form stays on top of them.
    EXPECT_EQ(form->GetSiblingIndex(), form->Parent()->ChildCount() - 1);
    EXPECT_EQ(engine::Prefs::GetInt(PrefsConsentService::kKey), 0);

    Click(form->Find("Panel/AcceptButton"));
    EXPECT_EQ(Form(), nullptr);
    EXPECT_EQ(engine::Prefs::GetInt(PrefsConsentService::kKey), 1);
    auto* ads = dynamic_cast<LocalAdProvider*>(engine::AdMediation::Current());
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->IsPersonalised());

    Shutdown();
    ads->SetHasUserConsent(false);  // the provider lives for the process; a new one starts without
    Boot(true);
    EXPECT_EQ(Form(), nullptr) << "a later start asks nothing";
    EXPECT_TRUE(ads->IsPersonalised());
}

TEST_F(ConsentStartupTest, WithoutWindowsNothingIsAskedOrKept) {
    engine::LogCapture log;
    Boot(false);
    EXPECT_TRUE(log.Contains("No consent form can open"));
    EXPECT_EQ(engine::Prefs::GetInt(PrefsConsentService::kKey), 0);
    auto* ads = dynamic_cast<LocalAdProvider*>(engine::AdMediation::Current());
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->IsPersonalised());
}

// The form dims everything under it, whatever is open there: a new player's first battle with its
// HUD, or a returning player's main menu with its counters. Nothing outside the form's panel is
// drawn brighter than the dimming leaves the brightest art (white under 78 % black is 56).
TEST_F(ConsentStartupTest, TheFormDimsEverythingUnderIt) {
    DriverLeakPass driverLeaks;
    PictureScreen screen;
    if (!screen.IsOpen()) GTEST_SKIP() << "no off-screen renderer";
    for (const bool returning : {false, true}) {
        SCOPED_TRACE(returning ? "over the main menu" : "over the first battle");
        if (returning) {
            Boot(false);
            Utils::SetWins(Data::LocationType::LOCATION_1, 3);
            Shutdown();
        }
        Boot(true);
        engine::GameObject* form = Form();
        ASSERT_NE(form, nullptr);
        Step(2);
        engine::Texture frame;
        ASSERT_TRUE(engine::Graphics::ReadScreen(frame));
        ASSERT_EQ(frame.Width(), 1280);
        const engine::Rect panel = form->Find("Panel")->GetComponent<engine::RectTransform>()->CanvasRect();
        int brightest = 0, atX = -1, atY = -1;
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x) {
                if (x >= panel.x - 8 && x <= panel.x + panel.width + 8 && y >= panel.y - 8 &&
                    y <= panel.y + panel.height + 8)
                    continue;
                const engine::Color32 c = frame.GetPixel(x, y);
                const int v = std::max({int(c.r), int(c.g), int(c.b)});
                if (v > brightest) std::tie(brightest, atX, atY) = std::tuple{v, x, frame.Height() - 1 - y};
            }
        EXPECT_LE(brightest, 60) << "undimmed at (" << atX << ", " << atY << ") from the top left";
        Shutdown();
        std::filesystem::remove_all(data.Path());
        std::filesystem::create_directories(data.Path());
    }
}

}  // namespace
