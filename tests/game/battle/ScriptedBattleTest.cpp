#include <gtest/gtest.h>

#include "UnitFixture.h"
#include "battle/BattleEvents.h"
#include "engine/routine/Timers.h"

namespace {

using battletest::UnitTest;
using Id = Data::SceneItemIDs;

// Whole battles driven frame by frame with a seeded random source and scripted drops: nobody but
// the script decides, so each run is the same battle.
class ScriptedBattleTest : public UnitTest {
protected:
    static constexpr float kDt = 1.0f / 30.0f;

    // Runs until the battle is decided or `seconds` of game time pass; `script` runs each frame
    // with the time since the start.
    template <class F>
    void Fight(float seconds, F script) {
        const double start = engine::Time::time;
        while (!manager->War().warEnded && engine::Time::time - start < seconds) {
            script(static_cast<float>(engine::Time::time - start));
            engine::Runtime::Step(kDt);
            ++frames;
        }
    }

    // After the unload every unit is back in its pool and nothing the battle started runs on.
    void ExpectEverythingBack() {
        manager->UnloadMission();
        Step(2, kDt);
        EXPECT_EQ(manager->userUnitsPooler.ActiveCount(), 0);
        EXPECT_EQ(manager->enemyUnitsPooler.ActiveCount(), 0);
        EXPECT_TRUE(engine::FindObjectsOfType<ProjectileCtrl>(true).empty());
        EXPECT_EQ(engine::FindObjectOfType<BattleWork>(true), nullptr);
        EXPECT_EQ(engine::Timers::ActiveCount(), 0);
        EXPECT_TRUE(loops->playing.empty());
        EXPECT_FALSE(manager->Drops().isGasAttackUser || manager->isGasAttackEnemy);
        for (const SceneItemBaseCtrl* unit : manager->userUnitsPooler.pooledItems)
            EXPECT_EQ(unit->Placement().wireColliderEnterCounter, 0);
    }

    // Squads every 4 s against enemies every 9 s (every third one artillery) on an open field.
    void PlayCrossing() {
        StartOnLine("--T---T-x-T--");
        for (int t = 0; t < Stage()->TrenchCount(); ++t)
            Stage()->UnlockTrench(t);
        int nextSquad = 0, nextEnemy = 0;
        Fight(600.0f, [&](float now) {
            if (now >= static_cast<float>(nextSquad) * 4.0f) {
                manager->DropBunchUnit(56, "", true);
                ++nextSquad;
            }
            if (now >= 2.0f + static_cast<float>(nextEnemy) * 9.0f) {
                manager->DropEnemy(nextEnemy % 3 == 2 ? static_cast<int>(Id::ARTILLERY) : 56);
                ++nextEnemy;
            }
        });
    }

    int frames = 0;
};

TEST_F(ScriptedBattleTest, ThePlayerWinsByCrossing) {
    engine::Random::Seed(1234);
    SceneControllerBuilder(manager).Wires(true);
    PlayCrossing();
    ASSERT_TRUE(manager->War().warEnded);
    EXPECT_TRUE(manager->War().warPassed);
    EXPECT_EQ(ui->results, std::vector<bool>{true});
    EXPECT_GT(manager->War().killedCount, 0);
    ExpectEverythingBack();
}

// The battle calls nothing above it: with every view object gone nobody listens to its events and
// the scripted battle still runs to its victory. (Not frame for frame: the sound manager picks a
// drop's clip from the game's one random source.)
TEST_F(ScriptedBattleTest, TheSameBattleRunsWithAndWithoutTheView) {
    struct Outcome {
        bool passed;
        int frames, killed, died;
    };
    auto play = [this] {
        engine::Random::Seed(1234);
        frames = 0;
        PlayCrossing();
        EXPECT_TRUE(manager->War().warEnded);
        Outcome o{manager->War().warPassed, frames, manager->War().killedCount, manager->War().deathCount};
        manager->UnloadMission();
        Step(2, kDt);
        return o;
    };
    const Outcome withView = play();
    EXPECT_TRUE(withView.passed);
    EXPECT_EQ(ui->results, std::vector<bool>{true});

    for (engine::Component* view : std::initializer_list<engine::Component*>{ui, sound, loops, camera})
        engine::Destroy(view);
    Step(1, kDt);
    EXPECT_FALSE(BattleEvents::OnSound.HasListeners());
    EXPECT_FALSE(BattleEvents::OnResult.HasListeners());
    EXPECT_FALSE(BattleEvents::OnShake.HasListeners());
    EXPECT_FALSE(BattleEvents::OnMissionLoaded.HasListeners());
    EXPECT_EQ(UIController::instance, nullptr);
    EXPECT_EQ(SoundController::instance, nullptr);

    const Outcome withoutView = play();
    EXPECT_TRUE(withoutView.passed);
    EXPECT_GT(withoutView.killed, 0);
}

TEST_F(ScriptedBattleTest, ThePlayerLosesToARushThatIgnoresTrenches) {
    engine::Random::Seed(77);
    Data::SceneItemData& raider = AddUnit(kProbe);
    raider.isWalkable = raider.runAndHit = raider.avoidTrench = true;
    raider.speed = 1.5f;
    raider.healthPoints = raider.healthPointsMax = 400;
    raider.hitPoints = raider.hitPointsMax = 30;
    raider.attackRange = raider.attackRangeMax = 3.0f;
    raider.hitSpeed = 0.5f;
    raider.hitTime = 2.0f;
    raider.attackFXs = {"MuzzleFlashFX"};
    Data::SceneItemData& gas = Edit(static_cast<int>(Id::GAS));
    gas.entryTime = 0.0f;
    StartOnLine("--T---T---T--");
    int nextRaider = 0;
    bool gassed = false, squad = false;
    Fight(600.0f, [&](float now) {
        if (!squad && now >= 1.0f) {
            manager->DropBunchUnit(56, "", true);
            squad = true;
        }
        if (nextRaider < 6 && now >= static_cast<float>(nextRaider) * 1.5f) {
            manager->DropEnemy(kProbe);
            ++nextRaider;
        }
        if (!gassed && now >= 6.0f) {
            manager->DropEnemy(static_cast<int>(Id::GAS));
            gassed = true;
        }
    });
    ASSERT_TRUE(manager->War().warEnded);
    EXPECT_FALSE(manager->War().warPassed);
    EXPECT_EQ(ui->results, std::vector<bool>{false});
    EXPECT_GT(manager->War().deathCount, 0);
    ExpectEverythingBack();
}

}  // namespace
