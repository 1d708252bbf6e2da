#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "BattleFixture.h"
#include "battle/BattleTemplates.h"

namespace {

using battletest::BattleTest;

// A whole campaign battle without a window: the opponent plays by its rules, the player by a script
// (a rifle squad every 5 s when courage allows, the trenches released every 30 s after 90 s, a
// grenade at the enemy's front when rage allows, and the foremost enemy
// shot now and then, standing in for the fighting of the units).
class CampaignBattleTest : public BattleTest {};

TEST_F(CampaignBattleTest, TheOpponentAgainstScriptedDropsEndsWithEverythingAccounted) {
    engine::GameObject::Create("AI")->AddComponent<AIController>();
    InitReturningPlayer();
    manager->onlyRecordDecisions = false;
    const int mission = 10;
    const auto rewards = items->GetRewardsFromMission(mission, Data::MissionType::CAMPAIGN);
    ASSERT_TRUE(rewards.has_value());
    manager->LoadCampaign(mission);
    manager->OnMissionLoaded();

    const int squadCost = items->GetSceneItemById(56)->cost.cost;
    const int rageMax = items->GetResourceItem(152)->max;
    int expectedRage = manager->GetCurrentRagePoints();
    int paidSquads = 0;
    int kills = 0;
    int rageSpent = 0;
    const int grenadeCost = items->GetSceneItemById(195)->cost.cost;
    const float limit = 20.0f * 60.0f;
    int tick = 0;
    // Units fight on their own, so every enemy death counts, not only the script's kills; gains
    // are never negative, so adding a frame's kills at once clamps like adding them one by one.
    std::map<int, int> accounted;
    auto rageOf = [](const Data::SceneItemData* record) {
        int gain = 0;
        for (std::size_t i = 0; record != nullptr && i < record->gainResources.size(); ++i)
            if (record->gainResources[i].itemId == 152) gain += record->gainResourceCounts[i];
        return gain;
    };
    auto account = [&] {
        for (const auto& [id, n] : manager->War().killedTable) {
            const Data::SceneItemData* record = items->GetSceneItemById(id);
            for (int k = accounted[id]; k < n; ++k)
                expectedRage = std::clamp(expectedRage + rageOf(record), 0, rageMax);
            accounted[id] = n;
        }
    };
    while (!manager->War().warEnded && engine::Time::time < limit) {
        Step(1, 0.1f);
        ++tick;
        account();
        if (tick % 50 == 0 && manager->IsCostAvailable(151, squadCost)) {
            const int before = manager->War().totalExpense;
            manager->DropBunchUnit(56);
            if (manager->War().totalExpense == before + squadCost) ++paidSquads;
        }
        // The trenches hold until the opponent has had time to come on.
        if (tick >= 900 && tick % 300 == 0) {
            for (int t = 0; t < Path()->BuiltTrenchCount(); ++t)
                manager->OpenTrench(t);
        }
        if (tick % 70 == 0) {
            if (SceneItemBaseCtrl* front = manager->GetFrontUnitEnemy(); front != nullptr && !front->isBoss) {
                front->Kill();
                ++kills;
                account();
            }
        }
        // Spend rage on a grenade at the enemy's front once in a while.
        if (tick % 150 == 0 && manager->IsCostAvailable(152, grenadeCost)) {
            const float x = manager->GetFrontUnitPosition(true);
            const float ground = Stage()->GroundLevel->transform.Position().y;
            manager->ReadyDragAndDropUnit(195);
            manager->OnUpdateDragAndDrop({x, ground, 0.0f});
            manager->OnStopDragAndDrop({x, ground, 0.0f});
            rageSpent += grenadeCost;
            expectedRage -= grenadeCost;
        }
    }
    ASSERT_TRUE(manager->War().warEnded) << "no end after " << engine::Time::time << " s";
    ASSERT_EQ(ui->results.size(), 1u);
    const bool victory = ui->results[0];
    EXPECT_EQ(manager->War().warPassed, victory);

    // The opponent played: it dropped more than the early bunch.
    EXPECT_GT(manager->bunchBehaviourMap.size(), 1u);
    EXPECT_GT(paidSquads, 0);
    EXPECT_GT(rageSpent, 0);
    // Courage spent is exactly the squads paid; rage is what kills gave less what grenades cost.
    EXPECT_EQ(manager->War().totalExpense, paidSquads * squadCost);
    EXPECT_EQ(manager->GetCurrentRagePoints(), expectedRage);
    EXPECT_GE(manager->GetCurrentCouragePoints(), 0);
    EXPECT_LE(manager->GetCurrentCouragePoints(), items->GetResourceItem(151)->max);
    EXPECT_GE(manager->War().killedCount, kills);
    int tabled = 0;
    for (const auto& [id, n] : manager->War().killedTable)
        tabled += n;
    EXPECT_EQ(tabled, manager->War().killedCount);
    EXPECT_EQ(manager->GetUsedItemCount(56), 4 * paidSquads);
    EXPECT_GE(manager->Mission().moraleEnemy, 0);
    EXPECT_GE(manager->Mission().moraleUser, 0);

    // The rewards wait in the funnel until the player leaves the result window.
    if (victory) {
        ASSERT_TRUE(manager->Economy().earnedRewards.has_value());
        for (const auto& [id, count] : *rewards)
            EXPECT_EQ(battletest::PendingCount(manager->Economy().earnedRewards, id), count) << id;
    } else {
        EXPECT_FALSE(manager->Economy().earnedRewards.has_value());
    }
    manager->UnloadMission();
    EXPECT_EQ(ui->collectWindows, victory ? 1 : 0);
    // Nothing of the battle runs on.
    const int counter = manager->Drops().instanceIdCounter;
    Step(600, 0.1f);
    EXPECT_EQ(manager->Drops().instanceIdCounter, counter);
    EXPECT_EQ(manager->userUnitsPooler.ActiveCount() + manager->enemyUnitsPooler.ActiveCount(), 0);
}

// The battle's own templates alone, as a driver with no view registers them: units carry no render
// helper, nothing is drawn or placed by a renderer, and the armies still meet and fight.
TEST_F(CampaignBattleTest, ABattleWithoutTheViewsTemplatesFightsUnseen) {
    BattleTemplates::Register();
    engine::GameObject::Create("AI")->AddComponent<AIController>();
    InitReturningPlayer();
    manager->onlyRecordDecisions = false;
    manager->LoadCampaign(10);
    manager->OnMissionLoaded();
    const int squadCost = items->GetSceneItemById(56)->cost.cost;
    int dropped = 0;
    for (int tick = 0; tick < 1800 && !manager->War().warEnded; ++tick) {
        Step(1, 0.1f);
        if (tick % 50 != 0 || !manager->IsCostAvailable(151, squadCost)) continue;
        manager->DropBunchUnit(56);
        ++dropped;
    }
    EXPECT_GT(dropped, 0);
    for (const SceneItemBaseCtrl* unit : manager->userUnitsPooler.pooledItems)
        EXPECT_EQ(unit->RenderHelper, nullptr);
    int kills = 0;
    for (const auto& [id, n] : manager->War().killedTable)
        kills += n;
    EXPECT_GT(kills, 0);
}

}  // namespace
