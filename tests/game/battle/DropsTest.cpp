/*
 * Drives the battle manager through its drop, mask, gas, artillery, morale and reward calls and
 * reads the outcome from its state and from the recording HUD and UI. DropsTest loads campaign
 * mission 3 before each test, while RewardsFunnelTest runs with no mission loaded. A drag and drop
 * goes through ready, update and stop in that order, and gas, masks and artillery mode depend on
 * timers, so those tests advance time with Step, counting 60 frames to the second. Tests set
 * courage, rage and morale directly to reach the exact limits.
 */
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/BattleData.h"
#include "presentation/CameraController.h"

namespace {

using battletest::BattleTest;
using battletest::Edit;
using battletest::RecordingHud;

class DropsTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        InitReturningPlayer();
        camera = engine::GameObject::Create("Camera")->AddComponent<CameraController>();
        manager->LoadCampaign(3);
        // Created after the mission is loaded, so the recorded counts start at zero and hold only
        // what the test itself causes.
        hud = engine::GameObject::Create("Hud")->AddComponent<RecordingHud>();
    }

    // Returns a copy of the list, so later drops or deaths do not change a result already taken.
    std::vector<SceneItemBaseCtrl*> Live(bool isEnemy) const {
        std::vector<SceneItemBaseCtrl*> out;
        for (SceneItemBaseCtrl* unit : manager->_Units(isEnemy))
            if (unit->IsLive()) out.push_back(unit);
        return out;
    }

    float Ground() const { return Stage()->GroundLevel->transform.Position().y; }

    CameraController* camera = nullptr;
    RecordingHud* hud = nullptr;
};

TEST_F(DropsTest, OfficerBunchesShareOneIdAndEndWithTheGrenadier) {
    ASSERT_EQ(items->GetSceneItemById(57)->bunchCount, 4);
    const float first = Path()->Points.front()->transform.Position().x;
    const float last = Path()->Points.back()->transform.Position().x;
    for (bool enemy : {false, true}) {
        SCOPED_TRACE(enemy ? "enemy" : "player");
        // The bunch takes the current counter as its id and its units take the numbers after it.
        // From counter 10 the bunch is 10, the units are "11" to "14" and the counter ends at 15.
        const int counter = manager->Drops().instanceIdCounter;
        if (enemy) {
            manager->DropBunchEnemy(57, "");
        } else {
            // The last argument drops the bunch without asking a price, so the test needs no
            // courage.
            manager->DropBunchUnit(57, "", true);
        }
        std::vector<SceneItemBaseCtrl*> bunch;
        for (SceneItemBaseCtrl* unit : Live(enemy))
            if (unit->bunchId == counter) bunch.push_back(unit);
        ASSERT_EQ(bunch.size(), 4u);
        // Instance ids are strings and must be compared as numbers, since "9" sorts after "10" as
        // text.
        std::sort(bunch.begin(), bunch.end(),
                  [](auto* a, auto* b) { return std::stoi(a->instanceId) < std::stoi(b->instanceId); });
        const std::vector<int> expectedIds = {57, 57, 57, 264};
        for (std::size_t i = 0; i < bunch.size(); ++i) {
            EXPECT_EQ(bunch[i]->itemData->itemId, expectedIds[i]);
            EXPECT_EQ(bunch[i]->instanceId, std::to_string(counter + 1 + static_cast<int>(i)));
            // A small random step into the field from the side's own end.
            const float from = enemy ? last : first;
            // The share of the path covered from the side's own end. For the enemy both
            // differences are negative, so the fraction is positive for either side and the same
            // limits of 0.005 and 0.04 apply.
            const float fraction = (bunch[i]->GetPositionX() - from) / (enemy ? first - last : last - first);
            EXPECT_GE(fraction, 0.005f - 1e-4f);
            EXPECT_LE(fraction, 0.04f + 1e-4f);
        }
        EXPECT_EQ(manager->Drops().instanceIdCounter, counter + 5);
        // Only enemy bunches get a behaviour entry, as the opponent's decisions are made per
        // bunch.
        EXPECT_EQ(manager->bunchBehaviourMap.count(counter), enemy ? 1u : 0u);
    }
    // The player's whole bunch counts under the ordered item, the closing 264 included, and the
    // enemy's bunch adds nothing to it.
    EXPECT_EQ(manager->GetUsedItemCount(57), 4);
}

TEST_F(DropsTest, ARefusedPriceDropsNothing) {
    manager->SetCurrentCouragePoints(0);
    manager->SetCurrentRagePoints(0);
    const int counter = manager->Drops().instanceIdCounter;
    manager->DropBunchUnit(56);
    EXPECT_TRUE(Live(false).empty());
    EXPECT_EQ(manager->Drops().instanceIdCounter, counter);
    EXPECT_EQ(hud->allButtonCooldowns, 1);  // the button cools down all the same
    // A refused single unit returns null and, unlike a refused bunch, starts no cooldown.
    EXPECT_EQ(manager->DropUnit(58), nullptr);
    EXPECT_TRUE(hud->buttonCooldowns.empty());
    EXPECT_EQ(manager->GetUsedItemCount(56), 0);

    // Paid: one bunch, and a single unit exactly at the start point.
    manager->SetCurrentCouragePoints(100);
    manager->DropBunchUnit(56);
    EXPECT_EQ(manager->GetUserUnitCount(56), 4);
    EXPECT_EQ(manager->GetCurrentCouragePoints(), 100 - items->GetSceneItemById(56)->cost.cost);
    SceneItemBaseCtrl* sniper = manager->DropUnit(58);
    ASSERT_NE(sniper, nullptr);
    EXPECT_FLOAT_EQ(sniper->GetPositionX(), Path()->StartPoint->transform.Position().x);
    // A unit dropped alone belongs to no bunch, which is marked by -1.
    EXPECT_EQ(sniper->bunchId, -1);
    EXPECT_EQ(manager->Drops().lastDroppedUnit.Get(), sniper);
    EXPECT_TRUE(manager->Drops().userSniperPresence);
    EXPECT_EQ(hud->buttonCooldowns, std::vector<int>{58});

    // Outside a running war nothing drops, paid or not.
    manager->UnloadMission();
    manager->DropBunchUnit(56, "", true);
    EXPECT_EQ(manager->DropEnemy(56), nullptr);
    manager->DropBunchEnemy(56, "");
    EXPECT_TRUE(Live(false).empty());
    EXPECT_TRUE(Live(true).empty());
}

TEST_F(DropsTest, DragAndDropArmsOnlyWhatIsAffordableAndClampsTheRelease) {
    const int grenadeCost = items->GetSceneItemById(195)->cost.cost;  // rage
    ASSERT_EQ(items->GetSceneItemById(195)->cost.costType, 152);
    // A release before any drag move drops nothing.
    manager->SetCurrentRagePoints(100);
    manager->ReadyDragAndDropUnit(195);
    manager->OnStopDragAndDrop({2.0f, Ground(), 0.0f});
    EXPECT_TRUE(Live(false).empty());
    EXPECT_EQ(manager->GetReadyDropUnit(), -1);

    struct Case {
        float y;
        float expected;
    };
    const float g = Ground();
    // The rows fit a lift of 0.5 followed by a clamp to the band from g - 0.5 to g: g - 0.8
    // becomes g - 0.3, g - 3 becomes g - 2.5 and is raised to g - 0.5, and g + 5 is lowered to g.
    for (const Case& c : std::vector<Case>{{g + 5.0f, g}, {g - 3.0f, g - 0.5f}, {g - 0.8f, g - 0.3f}}) {
        SCOPED_TRACE(c.y);
        // Rage equal to the price must be enough, and it leaves exactly 0 after the release.
        manager->SetCurrentRagePoints(grenadeCost);
        manager->ReadyDragAndDropUnit(195);
        EXPECT_EQ(manager->GetReadyDropUnit(), 195);
        EXPECT_TRUE(camera->dragAndDropSceneItem);
        EXPECT_EQ(hud->armed.back(), 195);
        manager->OnUpdateDragAndDrop({3.0f, c.y, 0.0f});
        // The marker already shows the adjusted height during the drag, so it matches where the
        // grenade lands.
        EXPECT_FLOAT_EQ(hud->targets.back().y, c.expected);
        manager->OnStopDragAndDrop({3.0f, c.y, 0.0f});
        SceneItemBaseCtrl* grenade = manager->Drops().lastDroppedUnit.Get();
        ASSERT_NE(grenade, nullptr);
        EXPECT_EQ(grenade->itemData->itemId, 195);
        EXPECT_FLOAT_EQ(grenade->GetPositionX(), 3.0f);
        EXPECT_FLOAT_EQ(grenade->GetPosition().y, c.expected);
        EXPECT_EQ(manager->GetCurrentRagePoints(), 0);
        EXPECT_EQ(manager->GetReadyDropUnit(), -1);
        EXPECT_FALSE(camera->dragAndDropSceneItem);
        EXPECT_EQ(hud->buttonCooldowns.back(), 195);
        // Takes the grenade off the field, as the refused release further down expects no live
        // player units at all.
        grenade->Unload();
    }

    // Unaffordable: arming keeps what was armed; a release short of rage drops nothing and disarms.
    manager->SetCurrentRagePoints(grenadeCost - 1);
    manager->ReadyDragAndDropUnit(195);
    EXPECT_EQ(manager->GetReadyDropUnit(), -1);
    manager->SetCurrentRagePoints(grenadeCost);
    manager->ReadyDragAndDropUnit(195);
    // Rage falls after arming, which shows that the price is checked again at the release. The
    // failed attempt to arm 348 must not replace 195.
    manager->SetCurrentRagePoints(grenadeCost - 1);
    manager->ReadyDragAndDropUnit(348);
    EXPECT_EQ(manager->GetReadyDropUnit(), 195);
    manager->OnUpdateDragAndDrop({3.0f, g, 0.0f});
    manager->OnStopDragAndDrop({3.0f, g, 0.0f});
    EXPECT_TRUE(Live(false).empty());
    EXPECT_EQ(manager->GetReadyDropUnit(), -1);

    // The saboteur starts at the start point and remembers where she was released.
    manager->SetCurrentRagePoints(100);
    manager->ReadyDragAndDropUnit(348);
    manager->OnUpdateDragAndDrop({6.0f, g + 1.0f, 0.0f});
    manager->OnStopDragAndDrop({6.0f, g + 1.0f, 0.0f});
    SceneItemBaseCtrl* spy = manager->Drops().lastDroppedUnit.Get();
    ASSERT_NE(spy, nullptr);
    EXPECT_EQ(spy->itemData->itemId, 348);
    EXPECT_FLOAT_EQ(spy->GetPositionX(), Path()->StartPoint->transform.Position().x);
    EXPECT_FLOAT_EQ(manager->Drops().spygirlTargetPosition.x, 6.0f);
    // The stored target has the adjusted height too: a release at g + 1 is remembered as g.
    EXPECT_FLOAT_EQ(manager->Drops().spygirlTargetPosition.y, g);
}

TEST_F(DropsTest, MasksLastTheirWearTimeFromTheLastPurchase) {
    const float wear = items->GetSceneItemById(68)->specialItemDuration;
    // Half the wear time must be clearly longer than the 30 extra frames used below, or the second
    // purchase could run out before it is checked.
    ASSERT_GT(wear, 5.0f);
    manager->DropBunchUnit(56, "", true);
    manager->SetCurrentCouragePoints(100);
    manager->DropBunchUnit(68);  // the mask button
    EXPECT_TRUE(manager->Drops().isMaskActivatedUser);
    EXPECT_FALSE(manager->Drops().isMaskActivatedEnemy);
    EXPECT_EQ(manager->GetCurrentCouragePoints(), 100 - items->GetSceneItemById(68)->cost.cost);
    EXPECT_EQ(manager->GetUsedItemCount(68), 1);
    for (SceneItemBaseCtrl* unit : Live(false))
        EXPECT_TRUE(unit->isMaskActivated);
    // Arrivals while the masks are on wear one; the enemy's do not.
    manager->DropBunchUnit(57, "", true);
    manager->DropBunchEnemy(56, "");
    for (SceneItemBaseCtrl* unit : Live(false))
        EXPECT_TRUE(unit->isMaskActivated);
    for (SceneItemBaseCtrl* unit : Live(true))
        EXPECT_FALSE(unit->isMaskActivated);

    // Masks are bought at 0 and again at half the wear time. With a wear time of 20 s the second
    // purchase comes at 10 s, the masks are still on at 20.5 s and they are off by 30.5 s, since
    // the second purchase ends at 30 s.
    Step(static_cast<int>(wear * 0.5f * 60.0f));
    EXPECT_FALSE(manager->DropMask());  // always false, but bought
    Step(static_cast<int>(wear * 0.5f * 60.0f) + 30);
    EXPECT_TRUE(manager->Drops().isMaskActivatedUser);  // past the first wear time
    Step(static_cast<int>(wear * 0.5f * 60.0f));
    EXPECT_FALSE(manager->Drops().isMaskActivatedUser);
    for (SceneItemBaseCtrl* unit : Live(false))
        EXPECT_FALSE(unit->isMaskActivated);
}

TEST_F(DropsTest, EnemyGasMasksTheEnemyAtOnceAndPlayerGasAfterItsReactionTime) {
    manager->DropBunchEnemy(56, "");
    manager->OnGasAttackStarted(true);
    EXPECT_TRUE(manager->isGasAttackEnemy);
    EXPECT_TRUE(manager->Drops().isMaskActivatedEnemy);
    ASSERT_FALSE(ui->logs.empty());
    EXPECT_EQ(ui->logs.back().text, "GAS GAS GAS!");
    EXPECT_EQ(ui->logs.back().color, (UIController::LogColor{1, 1, 1, 1}));
    EXPECT_FALSE(ui->logs.back().topPriority);
    manager->OnGasAttackEnded(true);
    EXPECT_FALSE(manager->isGasAttackEnemy);

    // The opponent's reaction time by mission.
    struct Case {
        Data::MissionType type;
        int mission;
        Data::Difficulty difficulty;
        float lo, hi;
    };
    // Mission 27 on MEDIUM gives 19 - 27 / 7 = 15.14 s at most and 4 s less at least. Mission 100
    // on HARD gives 1.71 to 3.71 s. The boss row stays at 15 to 19 s in spite of its high number,
    // and the 0 of mission 20 means that no mask is put on, not that it comes at once.
    const std::vector<Case> cases = {
        {Data::MissionType::CAMPAIGN, 20, Data::Difficulty::HARD, 0.0f, 0.0f},
        {Data::MissionType::CAMPAIGN, 27, Data::Difficulty::MEDIUM, 19.0f - 27.0f / 7.0f - 4.0f,
         19.0f - 27.0f / 7.0f},
        {Data::MissionType::CAMPAIGN, 100, Data::Difficulty::HARD, 19.0f - 100.0f / 7.0f - 3.0f,
         19.0f - 100.0f / 7.0f - 1.0f},
        {Data::MissionType::BOSSES, 296, Data::Difficulty::HARD, 15.0f, 19.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        if (c.type == Data::MissionType::CAMPAIGN)
            Edit(items->GetMissionItem(c.mission)).difficulty = c.difficulty;
        SceneControllerBuilder(manager).MissionType(c.type);
        // The mission is only set, not loaded, as the reaction time needs no more than its type,
        // number and difficulty.
        manager->currentMission = c.mission;
        // The time is random within its limits, so one draw would prove little.
        for (int i = 0; i < 50; ++i) {
            const float t = manager->GetEnemyWearMaskTime();
            EXPECT_GE(t, c.lo - 1e-4f);
            EXPECT_LE(t, c.hi + 1e-4f);
        }
    }

    // Mission 27: the enemy masks 11 to 15 s after the player's gas, unless the gas is over.
    for (bool gasEnds : {false, true}) {
        SCOPED_TRACE(gasEnds ? "gas over early" : "gas running");
        // Loading again must clear the enemy masks left on by the pass before, or the check for
        // unmasked enemies would fail on the second pass.
        manager->LoadCampaign(27);
        Edit(items->GetMissionItem(27)).difficulty = Data::Difficulty::MEDIUM;
        manager->OnGasAttackStarted(false);
        EXPECT_TRUE(manager->Drops().isGasAttackUser);
        // 650 frames are 10.83 s, just short of the earliest reaction at 11.14 s. The 270 frames
        // that follow reach 15.33 s, just past the latest at 15.14 s.
        Step(11 * 60 - 10);
        EXPECT_FALSE(manager->Drops().isMaskActivatedEnemy);
        if (gasEnds) manager->OnGasAttackEnded(false);
        Step(4 * 60 + 30);
        EXPECT_EQ(manager->Drops().isMaskActivatedEnemy, !gasEnds);
    }
    // Mission 20: never.
    manager->LoadCampaign(20);
    manager->OnGasAttackStarted(false);
    // 40 s is far beyond the longest reaction time in the table, 19 s.
    Step(40 * 60);
    EXPECT_FALSE(manager->Drops().isMaskActivatedEnemy);
}

TEST_F(DropsTest, ArtilleryModeFollowsItsOfficerAndEndsWithHim) {
    manager->DropBunchUnit(57, "", true);
    std::vector<SceneItemBaseCtrl*> officers = manager->GetUserUnits(57);
    // The fourth unit of the bunch is item 264, so only three are found under 57.
    ASSERT_EQ(officers.size(), 3u);
    SceneItemBaseCtrl* front = *std::max_element(officers.begin(), officers.end(), [](auto* a, auto* b) {
        return a->GetPositionX() < b->GetPositionX();
    });
    manager->OnArtilleryMode();
    EXPECT_EQ(manager->Drops().artilleryControllingOfficer.Get(), front);
    EXPECT_EQ(hud->artilleryModes, 1);
    EXPECT_FALSE(manager->Drops().isOnArtilleryMode);
    // The mode switches on after half a second, 30 frames, and one more frame makes sure that the
    // timer has fired.
    Step(31);
    EXPECT_TRUE(manager->Drops().isOnArtilleryMode);
    front->Kill();
    EXPECT_FALSE(manager->Drops().isOnArtilleryMode);
    EXPECT_EQ(manager->Drops().artilleryControllingOfficer.Get(), nullptr);
    EXPECT_EQ(hud->artilleryExits, 1);

    // Leaving before the half second means the mode never switches on.
    manager->OnAircraftMode();
    // Leaves 10 frames in, while the switch is still pending. The 60 frames after it run past the
    // half second, so a timer that was not cancelled would show.
    Step(10);
    manager->ExitAircraft();
    Step(60);
    EXPECT_FALSE(manager->Drops().isOnAircraftMode);
}

TEST_F(DropsTest, DeathsCostMoraleDownToZero) {
    const int morale = items->GetSceneItemById(57)->morale;
    ASSERT_GT(morale, 0);
    // With one point above the cost of a death, the first death leaves 1 and the second would go
    // below zero. At a cost of 5 morale goes 6, 1, 0 and not -4.
    SceneControllerBuilder(manager).MoraleUser(morale + 1);
    manager->DropBunchUnit(57, "", true);
    std::vector<SceneItemBaseCtrl*> officers = manager->GetUserUnits(57);
    officers[0]->Kill();
    EXPECT_EQ(manager->Mission().moraleUser, 1);
    officers[1]->Kill();
    EXPECT_EQ(manager->Mission().moraleUser, 0);
    EXPECT_EQ(hud->moraleRefreshes, 2);
    EXPECT_EQ(manager->War().deathCount, 2);
}

class RewardsFunnelTest : public BattleTest {};

TEST_F(RewardsFunnelTest, MergesByKeyAndLeavesTheMissionRecordAlone) {
    InitReturningPlayer();
    const auto missionRewards = items->GetRewardsFromMission(3, Data::MissionType::CAMPAIGN);
    ASSERT_TRUE(missionRewards.has_value());
    // A copy of the pairs, kept to show that merging into the pending map does not write back into
    // the mission's own record.
    const std::vector<std::pair<int, int>> before(missionRewards->begin(), missionRewards->end());
    const auto asMap = BattleData::GetRewardsFromMission(3, Data::MissionType::CAMPAIGN);
    // Adding the same map twice must double each count. The extra map then adds 7 to item 148 and
    // brings in 999 as a new key.
    manager->AddToEarnedRewards(&*asMap);
    manager->AddToEarnedRewards(&*asMap);
    const SceneController::RewardMap extra = {{148, 7}, {999, 1}};
    manager->AddToEarnedRewards(&extra);
    for (const auto& [id, count] : *asMap)
        EXPECT_EQ(battletest::PendingCount(manager->Economy().earnedRewards, id),
                  2 * count + (id == 148 ? 7 : 0))
            << id;
    EXPECT_EQ(battletest::PendingCount(manager->Economy().earnedRewards, 999), 1);
    const auto after = items->GetRewardsFromMission(3, Data::MissionType::CAMPAIGN);
    const std::vector<std::pair<int, int>> unchanged(after->begin(), after->end());
    EXPECT_EQ(unchanged, before);

    // Gifts gather on their own; an empty pending state opens nothing.
    const SceneController::RewardMap gift = {{649, 1}};
    manager->AddToEarnedGifts(&gift);
    manager->AddToEarnedGifts(&gift);
    EXPECT_EQ(*manager->Economy().earnedGifts, (SceneController::RewardMap{{649, 2}}));
    manager->ClearEarnedRewards();
    // A map that is present but empty must count as nothing pending, just like an absent one.
    SceneControllerBuilder(manager).EarnedGifts(SceneController::RewardMap{});
    manager->CheckAndUpdateEarnedRewards();
    EXPECT_EQ(ui->collectWindows, 0);
    SceneControllerBuilder(manager).EarnedGifts(SceneController::RewardMap{{649, 1}});
    manager->CheckAndUpdateEarnedRewards();
    EXPECT_EQ(ui->collectWindows, 1);
}

TEST_F(RewardsFunnelTest, NewRewardsFlushARunningCollectionFirst) {
    InitReturningPlayer();
    const SceneController::RewardMap first = {{148, 10}};
    manager->AddToEarnedRewards(&first);
    // Created after the first rewards are added, so that adding them does not count as a stop.
    auto* window = engine::GameObject::Create("Collect")->AddComponent<battletest::CreditingWindow>();
    // Gifts join the running collection.
    const SceneController::RewardMap gift = {{650, 1}};
    manager->AddToEarnedGifts(&gift);
    EXPECT_EQ(window->stopped, 0);
    const SceneController::RewardMap second = {{148, 5}};
    // The running collection must be stopped before the new rewards are merged, as stopping it
    // clears both pending maps. That leaves 5 of item 148 and not 15; the other way round the new
    // 5 would be lost.
    manager->AddToEarnedRewards(&second);
    EXPECT_EQ(window->stopped, 1);
    EXPECT_EQ(*manager->Economy().earnedRewards, second);
    EXPECT_FALSE(manager->Economy().earnedGifts.has_value());
    // A null map adds nothing and must not stop the window either.
    manager->AddToEarnedRewards(nullptr);
    EXPECT_EQ(window->stopped, 1);
}

}  // namespace
