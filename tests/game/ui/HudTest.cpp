#include <gtest/gtest.h>

#include <algorithm>

#include "app/BattleCommander.h"
#include "battle/BattleEvents.h"
#include "data/Config.h"
#include "data/Items.h"
#include "data/MarketItemData.h"
#include "data/ResourceItemData.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/ui/HudFixture.h"
#include "ui/windows/BattleWindows.h"
#include "ui/windows/HudWidgets.h"
#include "ui/windows/TrenchActionButtonCtrl.h"

namespace {

using hudtest::HudTest;
constexpr int kSoldier = 56;

int UserUnits(SceneController* sc) {
    return sc->userUnitsPooler.ActiveCount();
}

// A ground unit of the bar that the player has not unlocked.
int LockedGroundUnit() {
    for (int id : Items::instance->GetMarketItem(159)->GetItems())
        if (id != kSoldier && Utils::IsItemLocked(id)) return id;
    return -1;
}

// The bar shows the deck in roster order with the keys 1.. on it; a tap through the pointer drops
// the soldiers, a locked unit's button takes the tap and sends nothing, and the digit keys press
// the buttons in bar order.
TEST_F(HudTest, UnitButtonsSendTheirUnitsAndALockedButtonCannotBePressed) {
    manager->LoadCampaign(5);
    const int locked = LockedGroundUnit();
    ASSERT_GT(locked, 0);
    manager->selectedTroops.insert(manager->selectedTroops.begin(), locked);
    store->MarkTutorialAsPlayed(112);
    FinishLoading();
    GameOverlayWindowCtrl* hud = GameOverlayWindowCtrl::instance;
    ASSERT_NE(hud, nullptr);
    ItemButtonCtrl* soldier = hud->GetItemButton(kSoldier);
    ItemButtonCtrl* lockedButton = hud->GetItemButton(locked);
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(lockedButton, nullptr);
    // Roster order, whatever the deck's order.
    std::vector<int> shown;
    for (ItemButtonCtrl* b : hud->ItemButtons())
        shown.push_back(b->itemId);
    std::vector<int> expected;
    for (int id : Items::instance->GetMarketItem(159)->GetItems())
        if (std::count(manager->selectedTroops.begin(), manager->selectedTroops.end(), id))
            expected.push_back(id);
    for (int id : Items::instance->GetMarketItem(645)->GetItems())
        if (std::count(manager->selectedTroops.begin(), manager->selectedTroops.end(), id))
            expected.push_back(id);
    EXPECT_EQ(shown, expected);

    EXPECT_TRUE(lockedButton->IsLocked());
    EXPECT_TRUE(lockedButton->LockIcon->ActiveSelf());
    manager->SetCurrentCouragePoints(999);
    sound->played.clear();
    const int before = UserUnits(manager);
    Click(lockedButton->GetGameObject());
    EXPECT_EQ(UserUnits(manager), before);
    EXPECT_EQ(manager->GetCurrentCouragePoints(), 999);
    EXPECT_TRUE(sound->played.empty());

    Click(soldier->GetGameObject());
    EXPECT_GT(UserUnits(manager), before);
    EXPECT_LT(manager->GetCurrentCouragePoints(), 999);
    EXPECT_EQ(std::count(sound->played.begin(), sound->played.end(), "button_tap_2"), 1);
    EXPECT_TRUE(soldier->IsProgressStarted());

    // The soldiers' key, once their cooldown is over.
    ASSERT_TRUE(RunUntil([&] { return !soldier->IsProgressStarted(); }, 30.0f));
    const auto it = std::find(shown.begin(), shown.end(), kSoldier);
    const int index = static_cast<int>(it - shown.begin());
    ASSERT_LT(index, 10);
    const int units = UserUnits(manager);
    Key(static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha1) + index));
    EXPECT_GT(UserUnits(manager), units);
}

// The cooldown filler empties in game time, twice as fast with the time filler (green then), and
// stands still while the battle is paused; a tap during it does nothing.
TEST_F(HudTest, CooldownFillsInGameTimeAndStopsWhilePaused) {
    GameOverlayWindowCtrl* hud = Open(5);
    ItemButtonCtrl* soldier = hud->GetItemButton(kSoldier);
    ASSERT_NE(soldier, nullptr);
    const float d = soldier->ItemData()->prepareTimeNew;
    ASSERT_GT(d, 1.0f);
    soldier->StartProgressForPrepare();
    const double start = engine::Time::time;
    RunUntil([&] { return engine::Time::time - start >= d * 0.5; }, d);
    EXPECT_NEAR(soldier->ProgressFiller->fillAmount, 0.5f, 0.03f);
    EXPECT_FALSE(soldier->isActive);
    const int units = UserUnits(manager);
    manager->SetCurrentCouragePoints(999);
    Click(soldier->GetGameObject());
    EXPECT_EQ(UserUnits(manager), units);

    manager->Pause(true);
    const float frozen = soldier->ProgressFiller->fillAmount;
    Step(120);
    EXPECT_FLOAT_EQ(soldier->ProgressFiller->fillAmount, frozen);
    manager->Pause(false);
    EXPECT_TRUE(RunUntil([&] { return !soldier->IsProgressStarted(); }, d * 0.5f + 0.2f));
    EXPECT_TRUE(soldier->isActive);

    // With the time filler the same cooldown is over in half the time.
    SceneControllerBuilder(manager).TimeFiller(true);
    soldier->StartProgressForPrepare();
    Step();
    EXPECT_TRUE(soldier->GreenFiller->ActiveSelf());
    EXPECT_FALSE(soldier->RealFiller->ActiveSelf());
    EXPECT_TRUE(RunUntil([&] { return !soldier->IsProgressStarted(); }, d * 0.5f + 0.2f));
}

// A trench order button appears over the trench where the player's soldiers stopped, lists their
// bunches in order, releases one bunch at a time, and goes when the trench's last unit dies.
TEST_F(HudTest, TrenchButtonsFollowTheUnitsInTheTrenchAndReleaseByBunch) {
    GameOverlayWindowCtrl* hud = Open(5);
    manager->SetCurrentCouragePoints(999);
    ItemButtonCtrl* soldier = hud->GetItemButton(kSoldier);
    EXPECT_EQ(hud->GetTrenchActionButton(0), nullptr);
    Click(soldier->GetGameObject());
    ASSERT_TRUE(RunUntil([&] { return hud->GetTrenchActionButton(0) != nullptr; }, 30.0f));
    soldier->StopProgressForPrepare();
    Click(soldier->GetGameObject());
    TrenchActionButtonCtrl* trench = hud->GetTrenchActionButton(0);
    ASSERT_TRUE(RunUntil([&] { return Stage()->GetBunchCountInTrench(0) == 2; }, 30.0f));
    Step();
    // The button sits 80 canvas units right of its trench.
    EXPECT_NEAR(trench->RectTransform->anchoredPosition.x,
                hud->WorldToMiddle(Path()->Trenches[0]->transform.Position()).x + 80.0f, 0.5f);

    Click(trench->GetGameObject()->Find("Container/MoveGroupButton"));
    EXPECT_TRUE(trench->IsGroupOpen());
    std::vector<TrenchActionGroupItemButtonCtrl*> bunches = trench->GroupButtons();
    ASSERT_EQ(bunches.size(), 2u);
    const std::vector<int> ids = *Stage()->GetBunchIdsInTrench(0);
    EXPECT_EQ(bunches[0]->BunchId(), ids[0]);
    EXPECT_EQ(bunches[1]->BunchId(), ids[1]);
    Click(bunches[0]->GetGameObject());
    ASSERT_TRUE(RunUntil([&] { return Stage()->GetBunchCountInTrench(0) == 1; }, 5.0f));
    EXPECT_EQ(*Stage()->GetBunchIdsInTrench(0), std::vector<int>{ids[1]});
    Step();
    bunches = trench->GroupButtons();
    ASSERT_EQ(bunches.size(), 1u);
    EXPECT_EQ(bunches[0]->BunchId(), ids[1]);

    // Locking switches the look; the button goes with the trench's last unit.
    const bool unlocked = Stage()->IsTrenchUnlocked(0);
    Click(trench->GetGameObject()->Find("Container/LockButton"));
    EXPECT_EQ(Stage()->IsTrenchUnlocked(0), !unlocked);
    EXPECT_EQ(trench->LockStateEnabled->ActiveSelf(), !unlocked);
    for (SceneItemBaseCtrl* u : manager->_Units(false))
        if (u->GetGameObject()->ActiveSelf() && u->currentTrenchIndex == 0 && u->isInTrench)
            u->OnReceiveHit(1e6f);
    ASSERT_TRUE(RunUntil([&] { return hud->GetTrenchActionButton(0) == nullptr; }, 5.0f));
}

// The log holds three lines: a fourth replaces the third, a top-priority line goes first, and
// nothing is written while a tutorial plays.
TEST_F(HudTest, MessageLogKeepsThreeLines) {
    GameOverlayWindowCtrl* hud = Open(5);
    const UIController::LogColor white{};
    auto lines = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < hud->MessageLogContainer->ChildCount(); ++i)
            out.push_back(
                hud->MessageLogContainer->GetChild(i)->GetComponent<MessageLogItemCtrl>()->Text->GetText());
        return out;
    };
    for (const char* t : {"a", "b", "c", "d"})
        realUi->ShowMessageLog(t, white, false);
    EXPECT_EQ(lines(), (std::vector<std::string>{"a", "b", "d"}));
    realUi->ShowMessageLog("No Items remaining !", {1, 0, 0, 1}, true);
    EXPECT_EQ(lines(), (std::vector<std::string>{"No Items remaining !", "a", "b"}));
    tutorial->isTutorialPlaying = true;
    realUi->ShowMessageLog("e", white, false);
    EXPECT_EQ(lines().size(), 3u);
}

// The result window shows the mission's rewards (coins and experience without glow) on a victory
// and none on a defeat; the time reads m:s.
TEST_F(HudTest, ResultWindowShowsTheMissionsRewards) {
    Open(4);
    manager->Victory();
    Step();
    ResultWindowCtrl* result = ResultWindowCtrl::instance;
    ASSERT_NE(result, nullptr);
    // What the window lists is what the battle hands to the store.
    std::map<int, int> listed;
    for (const ResultWindowCtrl::RewardRow& row : result->Rewards()) {
        listed[row.itemId] += row.count;
        EXPECT_EQ(row.glow, row.itemId != 148 && row.itemId != 155) << row.itemId;
    }
    std::map<int, int> earned;
    for (const auto* pending : {&manager->Economy().earnedRewards, &manager->Economy().earnedGifts})
        if (pending->has_value())
            for (const auto& [id, count] : **pending)
                earned[id] += count;
    EXPECT_FALSE(listed.empty());
    EXPECT_EQ(listed, earned);
    EXPECT_TRUE(result->GetRewardByAdPanel->ActiveSelf());
    EXPECT_FALSE(result->RetryButton->ActiveSelf());
    EXPECT_EQ(ResultWindowCtrl::FormatTimePlayed(59.9f), "0:59");
    EXPECT_EQ(ResultWindowCtrl::FormatTimePlayed(125.7f), "2:5");
}

// Every reward row shows a picture, gifts included (a page final hands out boosters or packs).
TEST_F(HudTest, EveryResultRewardRowShowsItsPicture) {
    Open(8);
    manager->Victory();
    Step();
    ResultWindowCtrl* result = ResultWindowCtrl::instance;
    ASSERT_NE(result, nullptr);
    bool gift = false;
    for (const ResultWindowCtrl::RewardRow& row : result->Rewards())
        gift = gift || row.glow;
    EXPECT_TRUE(gift) << "mission 8 should hand out a gift";
    ASSERT_NE(result->RewardsPanel, nullptr);
    int rows = 0;
    for (engine::GameObject* row : result->RewardsPanel->Children()) {
        engine::GameObject* icon = row->Find("Icon");
        ASSERT_NE(icon, nullptr);
        const auto* image = icon->GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->sprite.has_value() && image->sprite->texture != nullptr && image->IsEnabled())
            << "row " << rows;
        ++rows;
    }
    EXPECT_EQ(rows, static_cast<int>(result->Rewards().size()));
}

TEST_F(HudTest, DefeatShowsNoRewardsAndTheRetryPrice) {
    Open(3);
    manager->Defeated();
    Step();
    ResultWindowCtrl* result = ResultWindowCtrl::instance;
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->Rewards().empty());
    EXPECT_FALSE(result->RewardLabel->ActiveSelf());
    EXPECT_TRUE(result->RetryButton->ActiveSelf());
    EXPECT_FALSE(result->GetRewardByAdPanel->ActiveSelf());
    EXPECT_EQ(result->RetryButtonFuelText->GetText(), std::to_string(Items::instance->missionCost));
}

// After mission 1, OK hands the battle's rewards to the collection and has it credit them before
// mission 2 loads, victory or not.
TEST_F(HudTest, OkAfterMissionOneCreditsTheRewardsBeforeMissionTwo) {
    for (bool victory : {true, false}) {
        auto* collection = engine::GameObject::Create("Collect")->AddComponent<battletest::CreditingWindow>();
        Open(1, true);
        if (victory)
            manager->Victory();
        else
            manager->Defeated();
        Step();
        ASSERT_NE(ResultWindowCtrl::instance, nullptr);
        int loadedWithPending = -1;
        BattleEvents::OnMissionLoading.Add(
            [&](int) { loadedWithPending = manager->Economy().earnedRewards.has_value() ? 1 : 0; }, this);
        ResultWindowCtrl::instance->OnClickOKButton();
        BattleEvents::OnMissionLoading.RemoveOwner(this);
        EXPECT_GE(collection->stopped, 1) << victory;
        EXPECT_EQ(loadedWithPending, 0) << victory;
        EXPECT_EQ(manager->currentMission, 2) << victory;
        manager->UnloadMission();
        engine::Destroy(collection->GetGameObject());
        Step();
    }
}

// A cash box's tap point adds the bonus up to the courage cap, once; a point left from an earlier
// life of the pooled unit collects nothing and kills nothing.
TEST_F(HudTest, TapPointCollectsItsOwnCashBoxOnly) {
    GameOverlayWindowCtrl* hud = Open(5);
    SceneItemBaseCtrl* box =
        manager->AddSceneItem(kSoldier, "", true, Path()->Trenches[1]->transform.Position());
    ASSERT_NE(box, nullptr);
    MoneyBonusItemTapPointCtrl* point = hud->CreateMoneyBonusItemTapPoint(box);
    ASSERT_NE(point, nullptr);
    const int max = Items::instance->GetResourceItem(151)->max;
    manager->SetCurrentCouragePoints(max - 1);
    Click(point->GetGameObject());
    EXPECT_EQ(manager->GetCurrentCouragePoints(), max);
    EXPECT_TRUE(box->isDestroyed);
    manager->SetCurrentCouragePoints(0);
    point->OnClickThis();
    EXPECT_EQ(manager->GetCurrentCouragePoints(), 0);

    // The same pooled unit in a new life is another unit.
    SceneItemBaseCtrl* stale =
        manager->AddSceneItem(kSoldier, "", true, Path()->Trenches[1]->transform.Position());
    MoneyBonusItemTapPointCtrl* old = hud->CreateMoneyBonusItemTapPoint(stale);
    stale->Unload();
    SceneItemBaseCtrl* other =
        manager->AddSceneItem(kSoldier, "", true, Path()->Trenches[1]->transform.Position());
    ASSERT_EQ(other, stale) << "the pool reuses the unit";
    old->OnClickThis();
    EXPECT_FALSE(other->isDestroyed);
    EXPECT_EQ(manager->GetCurrentCouragePoints(), 0);
}

// A tutorial record that names no script, or whose script needs a button the HUD lacks, is logged,
// skipped and counted as played; the battle goes on as an ordinary one.
class BadTutorialTest : public HudTest {
protected:
    void PlayIntroRecordAs(const char* eventName) {
        battletest::Edit(Items::instance->GetTutorialItem(1)).eventName = eventName;
        Open(1, false);
    }
};

TEST_F(BadTutorialTest, ARecordWithoutAScriptIsSkipped) {
    if (__Config::IsDevelopment()) GTEST_SKIP() << "development builds count every tutorial as played";
    engine::LogCapture log;
    PlayIntroRecordAs("TUTORIAL_NOT_A_SCRIPT");
    EXPECT_FALSE(tutorial->isTutorialPlaying);
    EXPECT_TRUE(store->IsTutorialPlayed(112));
    EXPECT_EQ(log.Errors(), 1);
}

TEST_F(BadTutorialTest, AScriptWhoseButtonIsMissingIsSkipped) {
    if (__Config::IsDevelopment()) GTEST_SKIP() << "development builds count every tutorial as played";
    engine::LogCapture log;
    battletest::Edit(Items::instance->GetTutorialItem(1)).eventName = "TUTORIAL_DRAG_N_DROP";
    manager->LoadCampaign(1);
    // A deck without the mortar the script points at.
    std::erase(manager->selectedTroops, 644);
    FinishLoading();
    EXPECT_TRUE(tutorial->isTutorialPlaying);
    ASSERT_TRUE(RunUntil(
        [] { return TutorialWindowCtrl::instance != nullptr && TutorialWindowCtrl::instance->IsActive(); },
        3.0f));
    Click(TutorialWindowCtrl::instance->GetGameObject()->Find("Panel/OKButton"));
    EXPECT_FALSE(tutorial->isTutorialPlaying);
    EXPECT_TRUE(store->IsTutorialPlayed(117));
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(GameOverlayWindowCtrl::instance->BottomContainer->ActiveSelf());
}

}  // namespace

namespace {

// With a HUD open the built-in commander presses the HUD's own buttons: every squad it sends is a
// tap the soldiers' (or another unit's) button took, and it releases trenches by their buttons.
TEST_F(HudTest, TheCommanderPressesTheHudsButtons) {
    GameOverlayWindowCtrl* hud = Open(5);
    int taps = 0;
    for (ItemButtonCtrl* b : hud->ItemButtons())
        b->OnClicked.Add([&] { ++taps; }, this);
    BattleCommander commander(7);
    RunUntil(
        [&] {
            if (GameOverlayWindowCtrl::instance == nullptr) return true;
            commander.Update();
            return commander.GetCounts().squads >= 4 && commander.GetCounts().releases >= 1;
        },
        120.0f);
    EXPECT_GE(commander.GetCounts().squads, 4);
    EXPECT_GE(commander.GetCounts().releases, 1);
    EXPECT_EQ(taps, commander.GetCounts().squads + commander.GetCounts().supports);
}

}  // namespace

namespace {

// The arrow sits half a world unit off its battlefield target on the side its angle names, and
// turns by the angle.
TEST_F(HudTest, TutorialArrowSitsHalfAUnitOffItsTarget) {
    engine::GameObject* cam = engine::GameObject::Create("Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->SetAspect(1280.0f / 720.0f);
    engine::GameObject* target = engine::GameObject::Create("Target");
    target->transform.SetPosition({1.0f, 0.0f, 0.0f});
    struct Case {
        float angle;
        engine::Vector3 offset;
    };
    for (const Case& c : {Case{0, {0, 0.5f, 0}}, Case{90, {-0.5f, 0, 0}}, Case{180, {0, -0.5f, 0}},
                          Case{-90, {0.5f, 0, 0}}, Case{45, {0, 0, 0}}}) {
        realUi->ShowTutorialArrow(target, c.angle);
        Step();
        TutorialArrowCtrl* arrow = realUi->TutorialArrow();
        ASSERT_NE(arrow, nullptr);
        const engine::Vector3 s = camera->WorldToScreenPoint({1.0f + c.offset.x, c.offset.y, 0});
        const engine::Vector2 expected = canvas->ScreenToCanvas({s.x, s.y});
        const engine::Rect r = arrow->RectTransform->CanvasRect();
        EXPECT_NEAR(r.x + r.width * 0.5f, expected.x, 0.5f) << c.angle;
        EXPECT_NEAR(r.y + r.height * 0.5f, expected.y, 0.5f) << c.angle;
        EXPECT_FLOAT_EQ(arrow->Arrow->GetComponent<engine::RectTransform>()->rotation, c.angle);
        EXPECT_TRUE(arrow->Arrow->ActiveSelf());
    }
    realUi->HideTutorialArrow();
    EXPECT_FALSE(realUi->TutorialArrow()->GetGameObject()->ActiveSelf());
}

}  // namespace
