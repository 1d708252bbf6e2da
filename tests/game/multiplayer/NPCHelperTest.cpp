/*
 * Exercises the simulated opponent of a quick game: its income, its join delay, its decisions, its
 * one-time attacks and the rules that apply only against it. The base fixture creates a session,
 * initialises its helper and leaves the battle unloaded, so a test either starts the game itself
 * or goes through the delayed quick-game path. Many tests then write the helper's state directly
 * and call one internal step with a chosen time, level or random seed, which makes the outcome
 * independent of frames and luck. The derived fixture starts the battle during set-up and looks at
 * the effects on the battle manager, campaign progress and static battle events.
 */
#include <gtest/gtest.h>

#include "battle/BattleEvents.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/WaypointsHelperCtrl.h"
#include "engine/random/Random.h"
#include "game/battle/BattleFixture.h"
#include "multiplayer/MC_NPCHelperCtrl.h"
#include "multiplayer/MultiplayerController.h"
#include "progress/UtilsStore.h"

namespace {

using battletest::BattleTest;

class NPCHelperTest : public BattleTest {
protected:
    // The base set-up has to come first, because the session and its helper are built on top of
    // the battle it prepares. InitNPCMultiplayer must precede the read of npcHelper, and npc is
    // only a borrowed pointer: the session keeps the ownership.
    void SetUp() override {
        BattleTest::SetUp();
        InitReturningPlayer();
        session = engine::GameObject::Create("Session")->AddComponent<MultiplayerController>();
        session->InitNPCMultiplayer();
        npc = session->npcHelper.get();
    }

    // Joins at once, as the join routine would.
    void Join() {
        // StartGame is expected to load the stage before it returns, with no frame in between. A
        // failed assertion here leaves only this helper function, not the test that called it.
        npc->StartGame();
        ASSERT_NE(manager->stage, nullptr);
    }

    MultiplayerController* session = nullptr;
    MC_NPCHelperCtrl* npc = nullptr;
};

TEST_F(NPCHelperTest, EarnsOnTheScheduleOfItsLevel) {
    Join();
    struct Case {
        int level;
        float period;
        int gain;
    };
    // The period is 3.2 s less 0.1 s a level and the gain is 25 plus 2 a level. Level 9 therefore
    // waits 3.2 - 0.9 = 2.3 s for 25 + 18 = 43, and level 5 waits 2.7 s for 35.
    for (const Case& c : {Case{0, 3.2f, 25}, Case{9, 2.3f, 43}, Case{5, 2.7f, 35}}) {
        SCOPED_TRACE(c.level);
        npc->_difficultyLevel = c.level;
        npc->_moneyResource = 125;
        npc->_lastMoneyResourceUpdateTime = 100.0f;
        npc->_Earn(100.0f + c.period - 0.01f);
        EXPECT_EQ(npc->_moneyResource, 125);
        npc->_Earn(100.0f + c.period + 0.001f);
        EXPECT_EQ(npc->_moneyResource, 125 + c.gain);
        // The clock restarts from the time passed in, not from the moment the payment fell due. At
        // level 0 that is 103.201 rather than 103.2, so a late call pushes the next payment back.
        EXPECT_FLOAT_EQ(npc->_lastMoneyResourceUpdateTime, 100.0f + c.period + 0.001f);
    }
}

TEST_F(NPCHelperTest, StartsWith125AndFirstEarnsAtTheLevelsPeriodAfterTheStart) {
    Join();
    EXPECT_EQ(npc->_moneyResource, 125);
    EXPECT_GE(npc->_difficultyLevel, 0);
    EXPECT_LE(npc->_difficultyLevel, 9);
    // The cursor begins one past the last valid trench index, so the first step down lands on the
    // last trench.
    EXPECT_EQ(npc->_lastOpenedTrenchIndex, Stage()->TrenchCount());
    const float start = npc->_startTime;
    EXPECT_FLOAT_EQ(npc->_lastMoneyResourceUpdateTime, start);
    // The level is whatever the start drew, so both the due time and the gain are computed from
    // it. Level 4, for example, is due 2.8 s after the start and brings the total to 125 + 33 =
    // 158.
    npc->_Earn(start + 3.2f - 0.1f * static_cast<float>(npc->_difficultyLevel));
    EXPECT_EQ(npc->_moneyResource, 125 + 25 + 2 * npc->_difficultyLevel);
}

TEST_F(NPCHelperTest, JoinsAfterThreeOrFourSecondsAndOnlyOnce) {
    session->CreateQuickGame(Data::MultiplayerMode::NPC, true);
    session->CreateQuickGame(Data::MultiplayerMode::NPC, true);
    // The opponent's identity is filled in by the call itself, before a single frame has passed
    // and well before the stage exists.
    EXPECT_EQ(npc->opponent.id, "2");
    EXPECT_FALSE(npc->opponent.nickname.empty());
    Step(140, 0.02f);  // 2.8 s
    EXPECT_EQ(manager->stage, nullptr);
    Step(120, 0.02f);  // 5.2 s
    ASSERT_NE(manager->stage, nullptr);
    EXPECT_FALSE(npc->IsJoining());
}

TEST_F(NPCHelperTest, DecisionsStopWhenTheBattleUnloads) {
    Join();
    // Three seconds of battle must leave the decisions running; otherwise the check after the
    // unload would pass without proving anything.
    Step(150, 0.02f);
    EXPECT_TRUE(npc->IsDeciding());
    manager->UnloadMission();
    Step(50, 0.02f);
    EXPECT_FALSE(npc->IsDeciding());
}

TEST_F(NPCHelperTest, TheTrenchCursorStepsDownAndPastTheLast) {
    Join();
    const int count = Stage()->TrenchCount();
    ASSERT_GE(count, 2);
    // Only trench openings: with every pick at 1001 the cursor visits count-1 .. 0, count, count-1.
    std::vector<int> visited;
    // Two steps more than there are trenches cover the wrap and the step after it. With three
    // trenches the cursor goes 3, then 2, 1, 0, 3, 2, so visited[3] is 3.
    for (int i = 0; i < count + 2; ++i) {
        int before = npc->_lastOpenedTrenchIndex;
        int next = before - 1 < 0 ? count : before - 1;
        npc->_lastOpenedTrenchIndex = before;
        // Force the pick: draw until the table gives a trench opening.
        for (std::uint64_t seed = 1;; ++seed) {
            // Probing a seed uses up its first number, so the seed is set again once it gives 8 or
            // more. This works only while the first draw in _Decide is the same Range(0, 11) call;
            // an extra draw before it would break the forcing.
            engine::Random::Seed(seed);
            if (engine::Random::Range(0, 11) >= 8) {
                engine::Random::Seed(seed);
                break;
            }
        }
        npc->_Decide();
        EXPECT_EQ(npc->_lastOpenedTrenchIndex, next);
        visited.push_back(npc->_lastOpenedTrenchIndex);
    }
    EXPECT_EQ(visited.front(), count - 1);
    EXPECT_EQ(visited[static_cast<std::size_t>(count)], count);
}

// The levels must rise in this order, because the used flags are not reset between the loops.
// Level 3 has to leave both clear, level 5 may set only the aircraft's and level 9 adds the gas.
TEST_F(NPCHelperTest, OneTimeAttacksFollowTheLevel) {
    Join();
    // With this much money no choice fails for lack of funds, so the level alone decides which
    // attacks appear over 400 decisions.
    npc->_moneyResource = 1000000;
    npc->_startTime -= 1000.0f;  // long past every draw of T
    npc->_difficultyLevel = 3;
    for (int i = 0; i < 400; ++i)
        npc->_Decide();
    EXPECT_FALSE(npc->_isAircraftUsed);
    EXPECT_FALSE(npc->_isGasUsed);
    npc->_difficultyLevel = 5;
    for (int i = 0; i < 400; ++i)
        npc->_Decide();
    EXPECT_TRUE(npc->_isAircraftUsed);
    EXPECT_FALSE(npc->_isGasUsed);
    npc->_difficultyLevel = 9;
    for (int i = 0; i < 400; ++i)
        npc->_Decide();
    EXPECT_TRUE(npc->_isGasUsed);
}

TEST_F(NPCHelperTest, OneTimeAttacksLandOnTheField) {
    Join();
    const WaypointsHelperCtrl* path = manager->stage->WaypointsHelper;
    ASSERT_NE(path, nullptr);
    ASSERT_GE(path->Trenches.size(), 2u);
    // The held-trench index is 999 until the enemy holds one; out of range either way it stays on
    // the field's trenches.
    struct Case {
        int held;
        std::size_t trench;
    };
    // An index of 999 is pulled back to the last trench, -3 is raised to 0 and 1 is used as it is.
    // The size check above keeps index 1 valid.
    for (const Case c : {Case{999, path->Trenches.size() - 1}, Case{-3, 0}, Case{1, 1}}) {
        manager->stage->occuppiedTrenchEnemy = c.held;
        const engine::Vector3 p = npc->_DropPosition(MC_NPCHelperCtrl::kGas);
        EXPECT_FLOAT_EQ(p.x, path->Trenches[c.trench]->transform.Position().x) << c.held;
    }
    // The aircraft needs a soldier to aim at; a single one is its target.
    EXPECT_EQ(npc->_DropPosition(MC_NPCHelperCtrl::kAircraft).x, 999.0f);
    // The false puts the soldier on the side the simulated opponent attacks; its own units are
    // added with true. Without such a soldier the position above keeps an x of 999.
    SceneItemBaseCtrl* soldier =
        manager->AddSceneItem(MC_NPCHelperCtrl::kSoldier, "", false, path->StartPoint->transform.Position());
    ASSERT_NE(soldier, nullptr);
    for (int i = 0; i < 20; ++i)
        EXPECT_FLOAT_EQ(npc->_DropPosition(MC_NPCHelperCtrl::kAircraft).x, soldier->GetPosition().x);
}

TEST_F(NPCHelperTest, MasksComeOffAfterTheirDuration) {
    Join();
    SceneItemBaseCtrl* unit = manager->AddSceneItem(56, "", true, {});
    ASSERT_NE(unit, nullptr);
    npc->UseMask();
    EXPECT_TRUE(npc->_isMaskActivated);
    EXPECT_TRUE(unit->isMaskActivated);
    const float duration = items->GetSceneItemById(68)->specialItemDuration;
    // The division is cut to whole frames, so ten more are added to be past the end: a duration of
    // 5 s would give 250 + 10 frames.
    Step(static_cast<int>(duration / 0.02f) + 10, 0.02f);
    EXPECT_FALSE(npc->_isMaskActivated);
    EXPECT_FALSE(unit->isMaskActivated);
}

}  // namespace

namespace {

// A quick game against the simulated opponent, joined.
class NPCBattleTest : public NPCHelperTest {
protected:
    // Setting the mode and calling StartGame directly skips the join delay, so the battle is
    // already running when a test body begins.
    void SetUp() override {
        NPCHelperTest::SetUp();
        session->mode = Data::MultiplayerMode::NPC;
        npc->StartGame();
    }
};

TEST_F(NPCBattleTest, AQuickGamesEndIsNoCampaignResult) {
    ASSERT_NE(manager->stage, nullptr);
    const Data::LocationType location = items->GetLocationTypeFromMission(101);
    const int wins = Utils::GetWins(location);
    manager->Victory();
    EXPECT_EQ(Utils::GetWins(location), wins);
    // The same mission from the campaign still counts.
    manager->UnloadMission();
    // A known count of 100 makes the campaign victory visible as exactly 101, whatever the
    // location held before.
    Utils::SetWins(location, 100);
    manager->LoadCampaign(101);
    manager->Victory();
    EXPECT_EQ(Utils::GetWins(location), 101);
}

TEST_F(NPCBattleTest, TheStageCarriesItsSenderUntilItGoes) {
    ASSERT_NE(manager->stage, nullptr);
    EXPECT_NE(manager->stage->MultiplayerHelper, nullptr);
    // The event is static and outlives any stage, so a listener left behind would carry over into
    // the next battle.
    EXPECT_TRUE(BattleEvents::OnMultiplayerDropUnit.HasListeners());
    manager->UnloadMission();
    Step(1);
    EXPECT_FALSE(BattleEvents::OnMultiplayerDropUnit.HasListeners());
}

// The simulated opponent's extra damage, its guards' trench passes and the mask hint belong to a
// multiplayer battle in its mode only.
TEST_F(NPCBattleTest, TheSimulatedOpponentsRulesNeedAMultiplayerBattleInItsMode) {
    struct Case {
        bool multiplayer;
        Data::MultiplayerMode mode;
        bool applies;
    };
    // Each of the first two rows lacks one of the two conditions, and only the last meets both. A
    // rule that tested just the flag or just the mode would fail one of them.
    for (const Case& c : {Case{false, Data::MultiplayerMode::NPC, false},
                          Case{true, Data::MultiplayerMode::LOCAL_WIFI, false},
                          Case{true, Data::MultiplayerMode::NPC, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.multiplayer);
        manager->isOnMultiplayerMode = c.multiplayer;
        session->mode = c.mode;
        // The hint flag is cleared for each row, since one raised by an earlier row would hide a
        // missing change.
        npc->isMaskNeeded = false;
        EXPECT_EQ(manager->IsAgainstSimulatedOpponent(), c.applies);
        SceneItemBaseCtrl* enemy = manager->AddSceneItem(56, "", true, {});
        SceneItemBaseCtrl* mine = manager->AddSceneItem(56, "", false, {});
        ASSERT_NE(enemy, nullptr);
        ASSERT_NE(mine, nullptr);
        enemy->hitPoints = 10;
        const int before = mine->healthPoints;
        mine->OnReceiveHit(enemy);
        // The simulated opponent's hit counts half as much again: 10 hit points take 15 health
        // when the rules apply and 10 when they don't.
        EXPECT_EQ(before - mine->healthPoints, c.applies ? 15 : 10);
        manager->OnGasAttackStarted(false);
        EXPECT_EQ(npc->isMaskNeeded, c.applies);
        manager->OnGasAttackEnded(false);
    }
}

TEST_F(NPCBattleTest, TheBattleManagerGoingInAMultiplayerBattleEndsTheQuickGame) {
    session->CreateQuickGame(Data::MultiplayerMode::NPC, true);
    ASSERT_TRUE(npc->IsJoining());
    // The flag goes up before the manager is destroyed, since the quick game is to end only with a
    // multiplayer battle.
    manager->isOnMultiplayerMode = true;
    engine::Destroy(static_cast<engine::Component*>(manager));
    Step(1);
    EXPECT_FALSE(npc->IsJoining());
    EXPECT_FALSE(npc->IsDeciding());
}

}  // namespace
