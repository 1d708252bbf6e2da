/*
 * Checks how units walk along a battle path: their speed, the effect of wire, the trenches they
 * stop at or pass, the ends of the path, the walking sound and a spy girl's bomb. A test typically
 * loads a layout line, spawns units from records prepared in SetUp or edited on the spot, calls
 * StartWalk and steps the engine with a chosen frame time. It then reads positions, trench state,
 * counters or the war's result. Records are edited before the spawn that uses them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UnitFixture.h"

namespace {

using battletest::UnitTest;
using Id = Data::SceneItemIDs;

class WalkTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        Data::SceneItemData& walker = AddUnit(kProbe);
        walker.isWalkable = true;
        walker.runAndHit = true;
        walker.speed = 1.0f;
        walker.walkSound = "boots";
        Data::SceneItemData& guard = AddUnit(kProbe + 1);
        guard.isWalkable = true;
        // This record leaves runAndHit at its default, which is what sets it apart from the first
        // one in the table of trench decisions.
        guard.speed = 1.0f;
    }
};

TEST_F(WalkTest, ASecondOfWalkingCoversTheSpeedAndWireSlowsItUntilTheLastWireIsLeft) {
    StartOnLine("--------");
    const float x0 = Path()->StartPoint->transform.Position().x + 1.0f;
    SceneItemBaseCtrl* unit = Spawn(kProbe, false, x0);
    NoSpread(unit);
    unit->WalkHelper->StartWalk();
    // A 64th of a second is exact in binary floating point, so 64 steps add up to exactly one
    // second.
    Step(64, 1.0f / 64.0f);
    EXPECT_NEAR(unit->GetPositionX() - x0, 0.9f, 1e-4f);  // record speed x 0.9

    // Two overlapping wires just ahead: slowed while inside either.
    const float wireX = unit->GetPositionX() + 1.0f;
    SceneItemBaseCtrl* wireA = Spawn(static_cast<int>(Id::WIRE), false, wireX);
    SceneItemBaseCtrl* wireB = Spawn(static_cast<int>(Id::WIRE), false, wireX + 0.5f);
    int maxCount = 0;
    int slowFrames = 0;
    float slowStep = 1.0f, fastStep = 0.0f;
    // Six seconds are enough to clear both wires: about 0.35 units at 0.9 per second, then 1.8
    // units at 0.63, take roughly 3.3 seconds. The remainder gives full-speed frames to measure.
    for (int frame = 0; frame < 64 * 6; ++frame) {
        const float before = unit->GetPositionX();
        Step(1, 1.0f / 64.0f);
        const float moved = unit->GetPositionX() - before;
        // A frame without movement would pull the minimum step down to zero and hide the slowed
        // speed.
        if (moved <= 0.0f) continue;
        slowStep = std::min(slowStep, moved);
        fastStep = std::max(fastStep, moved);
        // The limit lies between the two speeds: a full step is 0.9 / 64 = 0.01406, a slowed one
        // 0.00984, and the limit 0.01125.
        if (moved < 0.8f * 0.9f / 64.0f) ++slowFrames;
        maxCount = std::max(maxCount, unit->Placement().wireColliderEnterCounter);
    }
    // Boxes 1 wide, 0.5 apart, a unit box 0.3 wide: about 1.8 units of slowed walking.
    EXPECT_NEAR(slowFrames * 0.9f * 0.7f / 64.0f, 1.8f, 0.05f);
    EXPECT_EQ(maxCount, 2);
    // The slowdown is applied once, not per wire: inside both wires the factor is still 0.7, where
    // stacking would give 0.49.
    EXPECT_NEAR(slowStep, 0.9f * 0.7f / 64.0f, 1e-5f);
    EXPECT_NEAR(fastStep, 0.9f / 64.0f, 1e-5f);
    EXPECT_EQ(unit->Placement().wireColliderEnterCounter, 0);
    EXPECT_FALSE(unit->isOnWire);

    // A wire that goes away while the unit stands in it lets it go at once.
    wireA->SetPosition({unit->GetPositionX(), GroundY(), 0.0f});
    // Contact after moving the wire is found during a step, so one is needed here. Unload below
    // must take effect without any step.
    Step(1);
    EXPECT_TRUE(unit->isOnWire);
    wireA->Unload();
    EXPECT_FALSE(unit->isOnWire);
    EXPECT_EQ(unit->Placement().wireColliderEnterCounter, 0);
    (void)wireB;
}

// Asks the walk helper for its decision directly instead of walking units to a trench, so each
// rule can be checked alone.
TEST_F(WalkTest, PassOrStopByTheTable) {
    StartOnLine("-T-T-T-T-T-T-");
    struct Case {
        const char* name;
        int unitId;
        bool isEnemy;
        Data::MissionType type;
        int playerFront;
        bool released;
        bool avoidTrench;
        int trench;
        bool passes;
    };
    using MT = Data::MissionType;
    const int rh = kProbe, guard = kProbe + 1;
    // Index -1 is a waypoint without a trench and is passed. With the player's front at 1, a guard
    // passes trench 0 but stops at 1, while a run-and-hit unit stops at 1 even with the front at
    // 3. In a boss mission the player's unit stops at 0 and 3 and passes 1 and 2; the enemy's
    // stops at 2 and 5 and passes 3.
    const Case cases[] = {
        {"ordinary waypoint", rh, false, MT::CUSTOM, -1, false, false, -1, true},
        {"run and hit stops", rh, false, MT::CUSTOM, -1, false, false, 0, false},
        {"released bunch passes", rh, false, MT::CUSTOM, -1, true, false, 0, true},
        {"avoids trenches", rh, false, MT::CUSTOM, -1, false, true, 2, true},
        {"guard behind the front passes", guard, false, MT::CUSTOM, 1, false, false, 0, true},
        {"guard at the front stops", guard, false, MT::CUSTOM, 1, false, false, 1, false},
        {"run and hit behind the front stops", rh, false, MT::CUSTOM, 3, false, false, 1, false},
        {"boss: player stops at 0", rh, false, MT::BOSSES, -1, false, false, 0, false},
        {"boss: player passes 1", rh, false, MT::BOSSES, -1, false, false, 1, true},
        {"boss: player passes 2", rh, false, MT::BOSSES, -1, false, false, 2, true},
        {"boss: player stops at 3", rh, false, MT::BOSSES, -1, false, false, 3, false},
        {"boss: enemy stops at 2", rh, true, MT::BOSSES, -1, false, false, 2, false},
        {"boss: enemy passes 3", rh, true, MT::BOSSES, -1, false, false, 3, true},
        {"boss: enemy stops at 5", rh, true, MT::BOSSES, -1, false, false, 5, false},
        {"enemy released bunch passes", rh, true, MT::CUSTOM, -1, true, false, 4, true},
        {"enemy guard stops outside multiplayer", guard, true, MT::CUSTOM, -1, false, false, 5, false},
    };
    // Each case gets a fresh bunch number, the first being 501, so a trench opened for an earlier
    // bunch cannot let a later unit through.
    int bunch = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit(c.unitId).avoidTrench = c.avoidTrench;
        SceneControllerBuilder(manager).MissionType(c.type);
        // The mission type and the front belong to the stage and outlast a case, so both are set
        // again for each one.
        Stage()->occuppiedTrench = c.playerFront;
        SceneItemBaseCtrl* unit = Spawn(c.unitId, c.isEnemy, 0.0f);
        unit->bunchId = ++bunch;
        if (c.released) {
            if (c.isEnemy) {
                Stage()->OpenTrenchForBunchEnemy(c.trench, bunch);
            } else {
                Stage()->OpenTrenchForBunchUser(c.trench, bunch);
            }
        }
        EXPECT_EQ(unit->WalkHelper->_PassesTrench(c.trench), c.passes);
        unit->Unload();
        Edit(c.unitId).avoidTrench = false;
    }
}

TEST_F(WalkTest, RandomSpeedsAndFrameTimesAlwaysStopExactlyAtTheHeldTrench) {
    for (std::uint64_t seed : {1u, 7u, 99u, 2024u}) {
        SCOPED_TRACE(seed);
        // Seeding before anything random is drawn makes a failing run repeatable, and the trace
        // above names the seed.
        engine::Random::Seed(seed);
        StartOnLine("-T--T---T-");
        Edit(kProbe).speed = engine::Random::Range(0.2f, 3.0f);
        std::vector<SceneItemBaseCtrl*> squad;
        for (int i = 0; i < 4; ++i) {
            SceneItemBaseCtrl* unit = Spawn(kProbe, false, 0.0f);
            // The squad shares one bunch number, so a single call can open the first trench for
            // all four.
            unit->bunchId = 77;
            // Different starting offsets keep the four units from moving in step.
            unit->WalkHelper->SetInterpolationPosition(engine::Random::Range(0.0f, 0.04f));
            unit->WalkHelper->StartWalk();
            squad.push_back(unit);
        }
        Stage()->OpenTrenchForBunchUser(0, 77);  // sent through the first trench, held at the second
        // The frames add up to about 119 seconds on average, ample for the slowest speed to reach
        // the second trench.
        for (int frame = 0; frame < 4000; ++frame) {
            const float r = engine::Random::Range(0.0f, 1.0f);
            // About one frame in ten takes no time at all; the others last between 0.006 and 0.06
            // seconds.
            engine::Runtime::Step(r < 0.1f ? 0.0f : r * 0.06f);
        }
        for (SceneItemBaseCtrl* unit : squad) {
            // The comparison is exact on purpose: a long frame may carry a unit past the trench,
            // and it must still end on the trench's own x.
            EXPECT_EQ(unit->GetPositionX(), TrenchX(1));
            EXPECT_TRUE(unit->isInTrench);
            EXPECT_EQ(unit->currentTrenchIndex, 1);
            EXPECT_FALSE(std::isnan(unit->GetPosition().y));
        }
        // Sent on by any means, a unit no longer counts as in the trench once it moves.
        squad[0]->WalkHelper->StartWalk();
        Step(5);
        EXPECT_FALSE(squad[0]->isInTrench);
        // One of the four has left, so the trench's count must drop to three along with that
        // unit's flag.
        EXPECT_EQ(Stage()->GetUnitsCount(1), 3);
        manager->UnloadMission();
    }
}

// No order sends it: the pause after a burst makes the attack component walk a walker on, out of
// its trench. Once it has moved it must not keep the trench's cover (halved hits) on open ground.
TEST_F(WalkTest, AWalkerSentOnByItsFirePauseLosesTheTrenchsCover) {
    StartOnLine("-T-T-");
    Data::SceneItemData& gunner = Edit(kProbe);
    gunner.hitPoints = gunner.hitPointsMax = 1;
    gunner.attackRange = gunner.attackRangeMax = 2.0f;
    gunner.hitSpeed = 0.25f;
    gunner.hitTime = 0.5f;
    gunner.cooldownTime = 3.0f;
    AddUnit(kProbe + 2);  // a standing foe that deals nothing itself
    // Spawn would use the start point's height; this unit has to stand at the trench's own
    // position.
    SceneItemBaseCtrl* unit =
        manager->AddSceneItem(kProbe, "", false, Path()->Trenches[0]->transform.Position());
    ASSERT_NE(unit, nullptr);
    unit->initialShieldEnded = true;
    NoSpread(unit);
    // Reports the arrival by hand, so the unit is in the trench without having walked there.
    unit->OnUserUnitReachedTrench(0);
    SceneItemBaseCtrl* foe = Spawn(kProbe + 2, true, TrenchX(0) + 4.0f);
    ASSERT_TRUE(unit->isInTrench);

    const int foeHealth = foe->healthPoints;
    Step(16, 1.0f / 16.0f);  // the burst, then the pause begins
    ASSERT_LT(foe->healthPoints, foeHealth);
    ASSERT_TRUE(unit->AttackHelper->onCooldown);
    // The test never calls StartWalk, so any movement in this second comes from the pause itself.
    Step(16, 1.0f / 16.0f);
    EXPECT_GT(unit->GetPositionX(), TrenchX(0));
    EXPECT_FALSE(unit->isInTrench);
    EXPECT_EQ(Stage()->GetUnitsCount(0), 0);

    foe->hitPoints = 10;
    const int before = unit->healthPoints;
    // One direct hit of 10 must cost the full 10; with the trench's cover still applied it would
    // cost 5.
    unit->OnReceiveHit(foe);
    EXPECT_EQ(before - unit->healthPoints, 10);
}

TEST_F(WalkTest, ZeroSpeedOrZeroFrameTimeStandsStillWithoutNaN) {
    StartOnLine("-T-");
    Edit(kProbe).speed = 0.0f;
    SceneItemBaseCtrl* unit = Spawn(kProbe, false, Path()->StartPoint->transform.Position().x);
    unit->randomParameter = 0.0f;
    // SetParent is run again so that the walk helper takes up the zeroed random parameter.
    unit->WalkHelper->SetParent(unit);
    unit->WalkHelper->StartWalk();
    const float x = unit->GetPositionX();
    Step(60);
    // A frame time of zero is tried as well, since dividing by it could turn the position into
    // NaN.
    Step(60, 0.0f);
    EXPECT_EQ(unit->GetPositionX(), x);
    EXPECT_FALSE(std::isnan(unit->GetPosition().y));
}

// The order of the cases matters: the crossing unit ends the war, so it comes last, after the
// checks that need warEnded to be false.
TEST_F(WalkTest, TheEndsOfThePath) {
    StartOnLine("--");
    const engine::Vector3 end = Path()->EndPoint->transform.Position();
    // Without crossBorder a player unit just stands at the enemy's end.
    Edit(kProbe).crossBorder = false;
    SceneItemBaseCtrl* stayer = Spawn(kProbe, false, end.x);
    stayer->WalkHelper->StartWalk();
    Step(2);
    EXPECT_FALSE(manager->War().warEnded);
    // A drag-and-drop unit aims half a unit short of the end point.
    Data::SceneItemData& air = AddUnit(kProbe + 5);
    air.dragAndDrop = true;
    air.isWalkable = true;
    air.speed = 2.0f;
    SceneItemBaseCtrl* plane = Spawn(kProbe + 5, false, end.x - 3.0f);
    plane->WalkHelper->StartWalk();
    EXPECT_FLOAT_EQ(plane->WalkHelper->_targetPosition.x, end.x - 0.5f);
    // A spy girl with nowhere left to go is unloaded and decides nothing.
    SceneItemBaseCtrl* spy = Spawn(static_cast<int>(Id::SPY_GIRL), false, end.x);
    // The target lies 100 units beyond the end while she already stands at the end, so no path
    // remains to walk.
    SceneControllerBuilder(manager).SpyGirlTarget({end.x + 100.0f, 0.0f, 0.0f});
    spy->WalkHelper->StartWalk();
    EXPECT_FALSE(spy->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(manager->War().warEnded);
    // A crossing unit wins.
    Edit(kProbe).crossBorder = true;
    SceneItemBaseCtrl* crosser = Spawn(kProbe, false, end.x);
    // StartWalk alone decides the war for a unit already at the end; no step follows it.
    crosser->WalkHelper->StartWalk();
    EXPECT_TRUE(manager->War().warEnded);
    EXPECT_TRUE(manager->War().warPassed);
}

TEST_F(WalkTest, TheWalkSoundLoopsOnlyWhileWalkingAndAReloadHoldsTheWalk) {
    StartOnLine("--------");
    SceneItemBaseCtrl* unit = Spawn(kProbe, false, 0.0f);
    unit->WalkHelper->StartWalk();
    // A second StartWalk on a walking unit must not start a second loop, hence one source and not
    // two.
    unit->WalkHelper->StartWalk();
    EXPECT_EQ(loops->playing.size(), 1u);
    unit->WalkHelper->StopWalk();
    EXPECT_TRUE(loops->playing.empty());
    unit->WalkHelper->StartWalk();
    // Death must silence the loop just as StopWalk does; the next unit checks the same for Unload.
    unit->Kill();
    EXPECT_TRUE(loops->playing.empty());
    SceneItemBaseCtrl* second = Spawn(kProbe, false, 0.0f);
    second->WalkHelper->StartWalk();
    second->Unload();
    EXPECT_TRUE(loops->playing.empty());

    SceneItemBaseCtrl* third = Spawn(kProbe, false, 0.0f);
    third->AttackHelper->onReload = true;
    // While a reload is on, StartWalk leaves walkStarted false. The call is made again once the
    // flag is cleared.
    third->WalkHelper->StartWalk();
    EXPECT_FALSE(third->WalkHelper->walkStarted);
    third->AttackHelper->onReload = false;
    third->WalkHelper->StartWalk();
    EXPECT_TRUE(third->WalkHelper->walkStarted);
    // The third unit is still walking here, so unloading the mission has to stop its loop too.
    manager->UnloadMission();
    EXPECT_TRUE(loops->playing.empty());
}

TEST_F(WalkTest, ASpyGirlPlantsOneTimeBombWithHerLevelAndIsReplaced) {
    // Her guard point is the first trench; she plants before it.
    StartOnLine("------T--");
    const float start = Path()->StartPoint->transform.Position().x;
    // Guards the layout: the bomb goes down 2 units from the start, so the trench has to lie
    // clearly beyond that.
    ASSERT_GT(TrenchX(0), start + 2.5f);
    SceneControllerBuilder(manager).SpyGirlTarget({start + 2.0f, GroundY(), 0.0f});
    SceneItemBaseCtrl* spy = Spawn(static_cast<int>(Id::SPY_GIRL), false, start + 1.0f);
    spy->itemLevel = 4;
    spy->WalkHelper->StartWalk();
    int bombs = 0;
    for (int frame = 0; frame < 120; ++frame) {
        Step(1);
        // Keeps the highest count seen, so two bombs alive together would show up even if one were
        // gone by the last frame. The bomb is counted on the enemy's side although the spy was
        // spawned for the player.
        bombs = std::max(bombs, manager->GetEnemyUnitCount(static_cast<int>(Id::TIME_BOMB)));
    }
    EXPECT_EQ(bombs, 1);
    // Fails only if her object is still active on the player's side; being inactive, or active as
    // an enemy, both pass.
    EXPECT_FALSE(spy->GetGameObject()->ActiveSelf() && !spy->isEnemy);
    std::vector<SceneItemBaseCtrl*> bomb;
    for (SceneItemBaseCtrl* u : manager->enemyUnitsPooler.pooledItems)
        if (u->IsLive() && u->itemData->itemId == static_cast<int>(Id::TIME_BOMB)) bomb.push_back(u);
    ASSERT_EQ(bomb.size(), 1u);
    // The level set on the spy before she walked has to be carried over to the bomb.
    EXPECT_EQ(bomb[0]->itemLevel, 4);
    EXPECT_EQ(bomb[0]->GetPositionX(), start + 2.0f);
    // Her replacement is a spy girl on the enemy's side, and there must be exactly one.
    EXPECT_EQ(manager->GetEnemyUnitCount(static_cast<int>(Id::SPY_GIRL)), 1);
}

}  // namespace
