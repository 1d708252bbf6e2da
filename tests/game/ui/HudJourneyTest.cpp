#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "app/BattleBoxView.h"
#include "data/Config.h"
#include "engine/render/Graphics.h"
#include "engine/render/TextureAssets.h"
#include "engine/ui/Text.h"
#include "game/ui/HudFixture.h"
#include "presentation/FieldArt.h"
#include "support/DriverLeaks.h"
#include "support/PictureScreen.h"
#include "ui/windows/BattleWindows.h"
#include "ui/windows/TrenchActionButtonCtrl.h"

namespace {

constexpr int kSoldier = 56;

// A new player's first battle, played only through pointer events and keys on the HUD, drawn off
// screen when a renderer exists; with MUDFRONT_SCREENS set the named moments are written there.
class HudJourneyTest : public hudtest::HudTest {
protected:
    DriverLeakPass _driverLeaks;
    void SetUp() override {
        HudTest::SetUp();
        // Drawn only when a picture is taken, so the battle runs at headless speed.
        _screen = std::make_unique<PictureScreen>(false);
        if (!_screen->IsOpen()) return;
        // The drawn battlefield (backgrounds, trench art, props) under the HUD, as in the window.
        FieldArt::Register();
        BattleBoxView::Create();
    }
    void TearDown() override {
        _screen.reset();
        HudTest::TearDown();
        engine::TextureAssets::Clear();
    }

    void Picture(const char* name) {
        if (!_screen->IsOpen() || PictureScreen::Folder().empty()) return;
        engine::Graphics::RenderFrame();
        PictureScreen::Write(name);
    }

    static bool Showing(ClosableWindowCtrl* w) { return w != nullptr && w->IsActive() && !w->isClosing; }
    engine::GameObject* CardOk() const {
        return TutorialWindowCtrl::instance->GetGameObject()->Find("Panel/OKButton");
    }

    std::unique_ptr<PictureScreen> _screen;
};

TEST_F(HudJourneyTest, FirstBattleThroughThePointer) {
    if (__Config::IsDevelopment()) GTEST_SKIP() << "development builds count every tutorial as played";
    // A new player's start goes straight into the first mission (its backgrounds made on the way).
    manager->Init();
    FinishLoading();
    GameOverlayWindowCtrl* hud = GameOverlayWindowCtrl::instance;
    ASSERT_NE(hud, nullptr);
    ASSERT_EQ(manager->currentMission, 1);
    ASSERT_TRUE(tutorial->isTutorialPlaying);
    EXPECT_FALSE(hud->BottomContainer->ActiveSelf());

    // The welcome card pauses the battle with exactly one soldier bunch's courage.
    ASSERT_TRUE(RunUntil([] { return Showing(TutorialWindowCtrl::instance); }, 3.0f));
    EXPECT_EQ(TutorialWindowCtrl::instance->Title->GetText(), "Hello Commander");
    EXPECT_EQ(manager->GetCurrentCouragePoints(), hud->GetItemButton(kSoldier)->ItemData()->cost.cost);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    Picture("tutorial-intro.png");
    Click(CardOk());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);

    // Only the soldiers' button shows, with the arrow on it.
    ItemButtonCtrl* soldier = hud->GetItemButton(kSoldier);
    for (ItemButtonCtrl* b : hud->ItemButtons())
        EXPECT_EQ(b->GetGameObject()->ActiveSelf(), b == soldier);
    ASSERT_NE(realUi->TutorialArrow(), nullptr);
    EXPECT_EQ(realUi->TutorialArrow()->Target(), soldier->GetGameObject());
    Step();
    Click(soldier->GetGameObject());
    EXPECT_GT(manager->userUnitsPooler.ActiveCount(), 0);
    EXPECT_FALSE(realUi->TutorialArrow()->GetGameObject()->ActiveSelf());

    // The swipe card three seconds later.
    ASSERT_TRUE(RunUntil([] { return Showing(TutorialWindowCtrl::instance); }, 3.5f));
    EXPECT_EQ(TutorialWindowCtrl::instance->Title->GetText(), "Swipe");
    Click(CardOk());

    // The bunch in the first trench: its release button is pointed at; releasing it brings the
    // enemy's bunch at half health and ends the tutorial.
    ASSERT_TRUE(RunUntil([&] { return realUi->TutorialArrow()->GetGameObject()->ActiveSelf(); }, 40.0f));
    TrenchActionButtonCtrl* trench = hud->GetTrenchActionButton(0);
    ASSERT_NE(trench, nullptr);
    ASSERT_FALSE(trench->GroupButtons().empty());
    Step();
    Picture("hud.png");
    Click(trench->GroupButtons().front()->GetGameObject());
    EXPECT_FALSE(tutorial->isTutorialPlaying);
    EXPECT_TRUE(store->IsTutorialPlayed(112));
    int enemies = 0;
    for (SceneItemBaseCtrl* u : manager->_Units(true))
        if (u->GetGameObject()->ActiveSelf() && !u->waitingToUnload) {
            ++enemies;
            EXPECT_LE(u->healthPoints, u->FullHealth() / 2);
        }
    EXPECT_GT(enemies, 0);

    // Space pauses; the pause window's resume goes on.
    Key(engine::KeyCode::Space);
    ASSERT_TRUE(Showing(PauseWindowCtrl::instance));
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    Picture("pause.png");
    Click(PauseWindowCtrl::instance->GetGameObject()->Find("Panel/ResumeButton"));
    EXPECT_EQ(engine::Time::timeScale, 1.0f);

    // Soldiers by the key and the button until the line breaks; each trench is released by its
    // order button.
    const bool won = RunUntil(
        [&] {
            if (Showing(ResultWindowCtrl::instance)) return true;
            GameOverlayWindowCtrl* h = GameOverlayWindowCtrl::instance;
            if (h == nullptr) return false;
            ItemButtonCtrl* s = h->GetItemButton(kSoldier);
            if (s != nullptr && s->isActive && !s->IsProgressStarted() &&
                manager->GetCurrentCouragePoints() >= s->ItemData()->cost.cost)
                Click(s->GetGameObject());
            for (int t = 0; t < 4; ++t)
                if (TrenchActionButtonCtrl* b = h->GetTrenchActionButton(t);
                    b != nullptr && Stage()->GetBunchCountInTrench(t) > 0)
                    Click(b->GetGameObject()->Find("Container/MoveAllButton"));
            return false;
        },
        400.0f);
    ASSERT_TRUE(won);
    ResultWindowCtrl* result = ResultWindowCtrl::instance;
    ASSERT_TRUE(result->IsVictory());
    EXPECT_EQ(GameOverlayWindowCtrl::instance, nullptr);
    Picture("result-victory.png");
    std::map<int, int> listed;
    for (const auto& row : result->Rewards())
        listed[row.itemId] += row.count;

    // OK after the first mission: the rewards are credited, once, before mission 2 starts.
    const int coins = Utils::GetCoinCount(), xp = Utils::GetXP();
    Click(result->GetGameObject()->Find("Panel/Buttons/NextButton"));
    EXPECT_EQ(manager->currentMission, 2);
    EXPECT_EQ(Utils::GetCoinCount(), coins + listed[148]);
    EXPECT_EQ(Utils::GetXP(), xp + listed[155]);
    EXPECT_FALSE(manager->Economy().earnedRewards.has_value());
    FinishLoading();
    Step(600);
    EXPECT_EQ(Utils::GetCoinCount(), coins + listed[148]);
    EXPECT_EQ(Utils::GetXP(), xp + listed[155]);

    // The other pictures of the run: a rank-up and a defeat.
    realUi->ShowNewRankWindow(2);
    Step();
    Picture("rank-up.png");
    Click(NewRankWindowCtrl::instance->GetGameObject()->Find("Panel/OKButton"));
    ASSERT_TRUE(manager->warStarted);
    manager->Defeated();
    Step();
    ASSERT_TRUE(Showing(ResultWindowCtrl::instance));
    Picture("result-defeat.png");
}

}  // namespace
