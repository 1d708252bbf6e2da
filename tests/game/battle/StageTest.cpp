/*
 * Exercises how a stage keeps track of its trenches: which bunches hold each one, which are
 * unlocked or open, and which trench is the front of each side. Some tests place units in a trench
 * by hand and call the arrival handler, so the result shows without a walk; others step the game
 * and look at where walking units end up. Every test begins with StartOnLine, which builds the
 * stage from a layout string where each T is a trench, numbered from 0 at the player's end.
 */
#include "battle/StageItemBaseCtrl.h"

#include <gtest/gtest.h>

#include "BattleFixture.h"

namespace {

using battletest::BattleTest;

class StageTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        InitReturningPlayer();
    }

    // A custom battle on a layout line, started.
    void StartOnLine(const std::string& line, std::vector<int> stationary = {}) {
        manager->LoadCustomCampaign(Data::Difficulty::EASY, Data::MapLength::MEDIUM,
                                    Data::AISetting::BALANCED, 0, {56}, false, false, 150, "", line);
        // The counts must be in place before OnMissionLoaded starts the battle with them; entry i
        // is the number of enemy units standing in trench i.
        Stage()->stationaryUnitCounts = std::move(stationary);
        manager->OnMissionLoaded();
    }

    // Places the unit and calls its side's arrival handler directly, so no frame has to pass. The
    // returned unit need not be in the trench any more: a full trench sends it on.
    SceneItemBaseCtrl* Arrive(int itemId, bool isEnemy, int t, int bunchId) {
        SceneItemBaseCtrl* unit = PlaceInTrench(itemId, isEnemy, t, bunchId);
        if (isEnemy) {
            unit->OnEnemyUnitReachedTrench(t);
        } else {
            unit->OnUserUnitReachedTrench(t);
        }
        return unit;
    }
};

// A trench has room for three player bunches. The fourth gets the trench opened for itself alone,
// takes no slot and keeps walking, while the front stays at trench 0.
TEST_F(StageTest, AFourthPlayerBunchPassesAFullTrench) {
    StartOnLine("-T-T-");
    for (int bunch : {1, 2, 3})
        Arrive(56, false, 0, bunch);
    Arrive(56, false, 0, 2);  // a bunch already held adds nothing
    EXPECT_EQ(*Stage()->GetBunchIdsInTrench(0), (std::vector<int>{1, 2, 3}));
    SceneItemBaseCtrl* fourth = Arrive(56, false, 0, 4);
    EXPECT_EQ(Stage()->GetBunchCountInTrench(0), 3);
    EXPECT_TRUE(Stage()->IsTrenchOpenForBunchUser(0, 4));
    EXPECT_FALSE(fourth->isInTrench);
    EXPECT_TRUE(fourth->WalkHelper->walkStarted);
    EXPECT_EQ(Stage()->occuppiedTrench, 0);
}

TEST_F(StageTest, EnemyBunchesAreHeldThenHandedToTheOpponent) {
    StartOnLine("-T-T-");
    Arrive(56, true, 1, 11);
    Arrive(56, true, 1, 12);
    Arrive(56, true, 1, 13);  // two held: added, the opponent decides
    EXPECT_EQ(Stage()->GetBunchCountInTrenchEnemy(1), 3);
    // Each pair is the bunch and the trench it reached, so the opponent is asked once per bunch
    // that got a slot, in order of arrival.
    EXPECT_EQ(manager->decisions, (std::vector<std::pair<int, int>>{{11, 1}, {12, 1}, {13, 1}}));
    Arrive(56, true, 1, 14);  // three held: released at once, no decision
    EXPECT_EQ(Stage()->GetBunchCountInTrenchEnemy(1), 3);
    EXPECT_TRUE(Stage()->IsTrenchOpenForBunchEnemy(1, 14));
    EXPECT_EQ(manager->decisions.size(), 3u);
    EXPECT_EQ(Stage()->occuppiedTrenchEnemy, 1);
}

TEST_F(StageTest, TheLastDeathInATrenchRemovesItsSlotAndTheFrontFallsBack) {
    StartOnLine("-T-T-T-");
    SceneItemBaseCtrl* a1 = Arrive(56, false, 0, 1);
    SceneItemBaseCtrl* a2 = Arrive(56, false, 0, 1);
    SceneItemBaseCtrl* b = Arrive(56, false, 1, 2);
    EXPECT_EQ(Stage()->occuppiedTrench, 1);
    // This unit is all of bunch 2, so its death frees the slot in trench 1 and the front drops to
    // trench 0, where bunch 1 still stands.
    b->Kill();
    EXPECT_EQ(Stage()->GetBunchCountInTrench(1), 0);
    EXPECT_EQ(Stage()->occuppiedTrench, 0);
    a1->Kill();
    EXPECT_TRUE(Stage()->IsTrenchContainsBunch(1, 0));  // a2 still holds it
    a2->Kill();
    EXPECT_FALSE(Stage()->IsTrenchContainsBunch(1, 0));
    // With no player bunch in any trench the front is -1, one before the first trench.
    EXPECT_EQ(Stage()->occuppiedTrench, -1);
    EXPECT_EQ(manager->War().deathCount, 3);

    // The enemy front is recomputed the same way, towards the trench count.
    SceneItemBaseCtrl* e = Arrive(56, true, 2, 9);
    EXPECT_EQ(Stage()->occuppiedTrenchEnemy, 2);
    e->Kill();
    // An empty enemy front is one past the last trench: three trenches have the indices 0 to 2, so
    // it moves from 2 to 3.
    EXPECT_EQ(Stage()->occuppiedTrenchEnemy, 3);
    EXPECT_EQ(Stage()->GetBunchCountInTrenchEnemy(2), 0);
}

TEST_F(StageTest, LocksAndReleases) {
    StartOnLine("-T-T-T-");
    EXPECT_FALSE(Stage()->IsTrenchOpenForBunchUser(2, 5));
    Stage()->UnlockTrench(2);
    // Unlocking twice must not count twice, because the single LockTrench below has to close the
    // trench again.
    Stage()->UnlockTrench(2);
    EXPECT_TRUE(Stage()->IsTrenchOpenForBunchUser(2, 5));
    EXPECT_TRUE(Stage()->IsTrenchOpen(2));
    Stage()->OpenTrenchForBunchUser(2, 7);
    Stage()->LockTrench(2);
    EXPECT_FALSE(Stage()->IsTrenchUnlocked(2));
    EXPECT_FALSE(Stage()->IsTrenchOpenForBunchUser(2, 5));
    EXPECT_TRUE(Stage()->IsTrenchOpenForBunchUser(2, 7));  // released earlier, keeps passing
    EXPECT_FALSE(Stage()->IsTrenchOpenForBunchUser(-1, 7));
    // A whole-trench charge marks the trench open for one second of game time.
    Stage()->OpenTrenchEnemy(1);
    EXPECT_TRUE(Stage()->IsTrenchOpenEnemy(1));
    Step(30);
    EXPECT_TRUE(Stage()->IsTrenchOpenEnemy(1));
    // The first 30 frames end within the second the trench stays open; these 40 bring the total to
    // 70, which is past it.
    Step(40);
    EXPECT_FALSE(Stage()->IsTrenchOpenEnemy(1));
}

// The fourth count puts one enemy in trench 3 of five. No frame is stepped, so the front has to be
// right as soon as the battle starts.
TEST_F(StageTest, AStationaryEnemyCountsForTheEnemyFrontAtOnce) {
    StartOnLine("-T-T-T-T-T-", {0, 0, 0, 1});
    EXPECT_EQ(Stage()->GetUnitsCountEnemy(3), 1);
    EXPECT_EQ(Stage()->occuppiedTrenchEnemy, 3);
}

TEST_F(StageTest, APathWithoutTrenchesNeverIndexesTrenchZero) {
    StartOnLine("----", {2, 2});
    EXPECT_EQ(Stage()->TrenchCount(), 0);
    // This is the empty enemy front again, equal to the trench count, and not the index of a
    // trench.
    EXPECT_EQ(Stage()->occuppiedTrenchEnemy, 0);
    EXPECT_EQ(manager->enemyUnitsPooler.ActiveCount(), 0);  // no trench to place them in
    // An index without a trench gives a null list, so a caller has to check before reading it.
    EXPECT_EQ(Stage()->GetBunchIdsInTrench(0), nullptr);
    EXPECT_FALSE(Stage()->AddBunchToTrench(1, 0));
    Stage()->OpenTrenchForBunchUser(0, 1);
    EXPECT_FALSE(Stage()->IsTrenchOpenForBunchUser(0, 1));
    // Guard units find no trench to guard and simply walk; a crossing unit still wins.
    manager->DropBunchUnit(59, "", true);
    manager->DropBunchUnit(56, "", true);
    Step(60 * 60);
    EXPECT_TRUE(manager->War().warEnded);
    EXPECT_TRUE(manager->War().warPassed);
}

TEST_F(StageTest, AWalkingUnitStopsExactlyOnItsTrenchWhateverTheFrameTimes) {
    StartOnLine("-T--T-");
    manager->DropBunchUnit(56, "", true);
    const std::vector<SceneItemBaseCtrl*> squad = manager->GetUserUnits(56);
    ASSERT_EQ(squad.size(), 4u);
    engine::Random::Seed(42);
    // These are 1800 frames of 1 to 50 ms, roughly 46 s of game time. The fixed seed repeats the
    // same uneven sequence on each run.
    for (int frame = 0; frame < 60 * 30; ++frame)
        engine::Runtime::Step(engine::Random::Range(0.001f, 0.05f));
    for (SceneItemBaseCtrl* unit : squad) {
        EXPECT_TRUE(unit->isInTrench);
        EXPECT_EQ(unit->currentTrenchIndex, 0);
        // The comparison is exact on purpose: a long frame would carry a unit past the trench
        // unless its position is set to the trench's own x.
        EXPECT_EQ(unit->GetPositionX(), TrenchX(0));
        EXPECT_FALSE(unit->WalkHelper->walkStarted);
    }
    EXPECT_EQ(*Stage()->GetBunchIdsInTrench(0), std::vector<int>{squad[0]->bunchId});
    EXPECT_EQ(Stage()->occuppiedTrench, 0);
}

// With no trench on the line nothing holds the enemy up. It has to stop exactly on the start
// point, and the defeat is reported to the UI once.
TEST_F(StageTest, AnEnemyWalkingOffThePlayersEndLosesTheBattle) {
    StartOnLine("--");
    SceneItemBaseCtrl* enemy = manager->DropEnemy(56);
    ASSERT_NE(enemy, nullptr);
    Step(60 * 60);
    EXPECT_EQ(enemy->GetPositionX(), Path()->StartPoint->transform.Position().x);
    EXPECT_TRUE(manager->War().warEnded);
    EXPECT_FALSE(manager->War().warPassed);
    EXPECT_EQ(ui->results, std::vector<bool>{false});
}

}  // namespace
