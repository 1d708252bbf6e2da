#include <gtest/gtest.h>

#include "app/BattleBoxView.h"
#include "battle/SceneItemBaseCtrl.h"
#include "data/CampaignRecords.h"
#include "data/SceneItemData.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/ui/HudFixture.h"
#include "presentation/CameraController.h"
#include "ui/windows/BattleWindows.h"

namespace {

constexpr int kOfficer = 57;
constexpr int kMachineGunGuy = 59;
constexpr int kArtillery = 73;
constexpr const char* kFirstBubble = "YOU CAN USE ARTILLERY FOR DISTANT ATTACK! LET'S USE ONE.";

class ArtilleryLessonTest : public hudtest::HudTest {
protected:
    std::string Bubble() const {
        TutorialMessageWindowCtrl* w = TutorialMessageWindowCtrl::instance;
        return w != nullptr && w->IsActive() && !w->isClosing ? w->MessageText->GetText() : std::string();
    }
    engine::GameObject* Arrowed() const {
        TutorialArrowCtrl* arrow = realUi->TutorialArrow();
        return arrow != nullptr && arrow->GetGameObject()->ActiveSelf() ? arrow->Target() : nullptr;
    }
};

// The dormant artillery lesson, started by hand, walks its five steps on the player's taps: the
// artillery button, the officer's, the artillery again, then the ground under the machine-gunner;
// three seconds later it is over and marks tutorial 117.
TEST_F(ArtilleryLessonTest, ItsStepsFollowTheTapsTheyAskFor) {
    BattleBoxView::Create();
    GameOverlayWindowCtrl* hud = OpenWith(5, {kOfficer, kArtillery});
    ASSERT_NE(hud, nullptr);
    ItemButtonCtrl* artillery = hud->GetItemButton(kArtillery);
    ItemButtonCtrl* officer = hud->GetItemButton(kOfficer);
    ASSERT_NE(artillery, nullptr);
    ASSERT_NE(officer, nullptr);
    manager->SetCurrentCouragePoints(1000);

    tutorial->isTutorialPlaying = true;
    tutorial->StartCoroutine(tutorial->_PlayTutorialArtilleryStep1());
    Step();
    EXPECT_EQ(Bubble(), kFirstBubble);
    EXPECT_EQ(Arrowed(), artillery->GetGameObject());
    EXPECT_FALSE(hud->TrenchActionButtonsContainer->ActiveSelf());
    for (ItemButtonCtrl* b : hud->ItemButtons())
        EXPECT_EQ(b->isActive, b == artillery) << b->itemId;
    SceneItemBaseCtrl* gunner = nullptr;
    for (SceneItemBaseCtrl* u : manager->_Units(true))
        if (u->GetGameObject()->ActiveSelf() && u->itemData != nullptr &&
            u->itemData->itemId == kMachineGunGuy)
            gunner = u;
    ASSERT_NE(gunner, nullptr);

    struct Tap {
        ItemButtonCtrl* button;
        float wait;
        const char* bubble;
        ItemButtonCtrl* next;
    };
    for (const Tap& t :
         {Tap{artillery, 1.0f,
              "OOPS! THERE IS NO OFFICERS! LET'S DEPLOY AN OFFICER FIRST, HE WILL OPERATE ARTILLERY.",
              officer},
          Tap{officer, 1.5f, "NOW YOU READY TO USE ARTILLERY", artillery}}) {
        // A unit sent by the lesson's tap starts every button's cooldown; a tap waits it out.
        ASSERT_TRUE(RunUntil([&] { return !t.button->IsProgressStarted(); }, 30.0f));
        Click(t.button->GetGameObject());
        ASSERT_TRUE(RunUntil([&] { return Bubble() == t.bubble; }, t.wait + 0.2f)) << t.bubble;
        EXPECT_EQ(Arrowed(), t.next->GetGameObject());
        EXPECT_TRUE(t.next->isActive);
    }
    ASSERT_TRUE(RunUntil([&] { return !artillery->IsProgressStarted(); }, 30.0f));
    Click(artillery->GetGameObject());
    ASSERT_TRUE(RunUntil([&] { return Bubble() == "TAP HERE!"; }, 1.2f));
    EXPECT_EQ(Arrowed(), gunner->GetGameObject());

    // The tap on the field ends the lesson three seconds later.
    ASSERT_NE(engine::Camera::Main(), nullptr);
    const engine::Vector3 s =
        engine::Camera::Main()->WorldToScreenPoint(gunner->GetGameObject()->transform.Position());
    Click(engine::Vector2{s.x, s.y});
    EXPECT_TRUE(tutorial->isTutorialPlaying);
    ASSERT_TRUE(RunUntil([&] { return !tutorial->isTutorialPlaying; }, 3.2f));
    EXPECT_TRUE(store->IsTutorialPlayed(117));
    EXPECT_TRUE(hud->TrenchActionButtonsContainer->ActiveSelf());
}

// Nothing in the game starts it: no tutorial record of the shipped configuration leads to its
// first bubble.
TEST_F(ArtilleryLessonTest, NoRecordStartsIt) {
    ASSERT_NE(Open(1), nullptr);
    ASSERT_FALSE(Items::instance->GetAllTutorialItems().empty());
    for (const Data::TutorialItemData& record : Items::instance->GetAllTutorialItems()) {
        SCOPED_TRACE(record.eventName);
        tutorial->PlayTutorial(record);
        bool shown = false;
        RunUntil([&] { return shown = shown || Bubble() == kFirstBubble; }, 5.0f);
        EXPECT_FALSE(shown);
        tutorial->OnMissionUnloaded();
    }
}

}  // namespace
