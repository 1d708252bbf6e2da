/*
 * Checks what hits, healing and death do to a unit's health, to the war's counters and to the
 * corpse. The fixture adds unit records that differ from a plain one in a field or so, and the
 * tests spawn units from them, apply a hit or a kill and compare the outcome. Damage comes in two
 * forms, a hit from an attacker, where shield, cover and gas mask matter, and a bare amount, where
 * boosters and saved preferences matter. The remaining tests cover enemy levels, the fading and
 * removal of corpses, boss kills and the shield of a freshly spawned unit.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "UnitFixture.h"
#include "battle/BattleData.h"
#include "data/ItemIds.h"

namespace {

using battletest::UnitTest;
using Id = Data::SceneItemIDs;

class UnitDamageTest : public UnitTest {
protected:
    // The records are added before the battle starts, and the tables below refer to them by their
    // offset from kProbe, so changing an offset here changes the meaning of the rows there.
    void SetUp() override {
        UnitTest::SetUp();
        AddUnit(kProbe);                       // target
        AddUnit(kProbe + 1).hasShield = true;  // shielded target
        AddUnit(kProbe + 2).isAttackableByGas = false;
        Data::SceneItemData& splash = AddUnit(kProbe + 3);
        splash.splashAttackRadius = 2.0f;
        AddUnit(kProbe + 4).dragAndDrop = true;
        AddUnit(kProbe + 5);  // single-target attacker
        StartOnLine("-T-T-");
    }

    // AmountsByTheTable writes these preferences. They are deleted here so that a test that runs
    // later does not have its damage changed by the last row.
    void TearDown() override {
        for (const char* key : {"PlayingLevel", "Winingstreak", "RewardDamage", "ShieldDamage"})
            engine::Prefs::DeleteKey(key);
        UnitTest::TearDown();
    }
};

// The shield comes first and leaves a fifth of the hit, but at least 1; cover then halves the
// rest, with halves rounded up. A hit of 20 on a shielded unit in a trench becomes 4, then 2. A
// hit of 3 becomes 1 behind the shield and stays 1 in the trench, while without the shield it is
// 1.5 and costs 2.
TEST_F(UnitDamageTest, DirectHitsByTheTable) {
    struct Case {
        const char* name;
        int attackerId;
        int hitPoints;
        int targetId;
        bool inTrench;
        bool masked;
        int expectedLoss;
        int expectedCruelness;
    };
    const int sniper = static_cast<int>(Id::SNIPER);
    const int gas = static_cast<int>(Id::GAS);
    const Case cases[] = {
        {"plain", kProbe + 5, 10, kProbe, false, false, 10, 4},
        {"in trench halves", kProbe + 5, 10, kProbe, true, false, 5, 4},
        {"half rounds up", kProbe + 5, 3, kProbe, true, false, 2, 4},
        {"sniper ignores cover", sniper, 10, kProbe, true, false, 10, 4},
        {"drag and drop ignores cover", kProbe + 4, 10, kProbe, true, false, 10, 4},
        {"shield floors at one", kProbe + 5, 3, kProbe + 1, false, false, 1, 4},
        {"shield then trench", kProbe + 5, 3, kProbe + 1, true, false, 1, 4},
        {"shield fifth", kProbe + 5, 20, kProbe + 1, false, false, 4, 4},
        {"shield fifth in trench", kProbe + 5, 20, kProbe + 1, true, false, 2, 4},
        {"splash ignores shields", kProbe + 3, 20, kProbe + 1, false, false, 20, 4},
        {"gas on a mask", gas, 10, kProbe, false, true, 0, 0},
        {"gas on the immune", gas, 10, kProbe + 2, false, false, 0, 0},
        {"gas on the unmasked", gas, 10, kProbe, false, false, 10, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneItemBaseCtrl* attacker = Spawn(c.attackerId, true, 6.0f);
        SceneItemBaseCtrl* target = Spawn(c.targetId, false, 1.0f);
        // Set after the spawn, so the sniper and the gas strike with the row's value and not with
        // the one from their own records.
        attacker->hitPoints = c.hitPoints;
        target->isInTrench = c.inTrench;
        target->ActivateMask(c.masked);
        const int before = target->healthPoints;
        target->OnReceiveHit(attacker);
        EXPECT_EQ(before - target->healthPoints, c.expectedLoss);
        // Cruelness does not follow the damage done: it is 4 whether the target loses 1 or 20, and
        // 0 when a mask or immunity stops the gas. The attacker is new in each row, so nothing
        // adds up between rows.
        EXPECT_EQ(attacker->Combat().cruelness, c.expectedCruelness);
        attacker->Unload();
        target->Unload();
    }
}

// Reward damage and the attack booster raise only hits on enemies; shield damage, the shield
// booster and the difficulty work only on hits on the player. The difficulty needs playing level
// 10 and a winning streak: a streak of 2 turns 10 into 110. The two huge rows show the caps:
// reward damage adds at most 1000, giving 1010, and the streak adds 50000 to a hit of 10, as much
// as a streak of 1000 would at 50 per win.
TEST_F(UnitDamageTest, AmountsByTheTable) {
    struct Case {
        const char* name;
        bool enemyTarget;
        float amount;
        bool attack2x;
        bool shieldBooster;
        int playingLevel;
        int streak;
        int rewardDamage;
        int shieldDamage;
        int expectedLoss;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The remote difficulty value is 5 by default: with a streak of 2 a hit of 10 gains 10 / 10 x 100.
    const Case cases[] = {
        {"plain", true, 10, false, false, 0, 0, 0, 0, 10},
        {"attack booster doubles enemy hits", true, 10, true, false, 0, 0, 0, 0, 20},
        {"attack booster leaves the player alone", false, 10, true, false, 0, 0, 0, 0, 10},
        {"shield booster stops player hits", false, 10, false, true, 0, 0, 0, 0, 0},
        {"reward damage adds to enemy hits", true, 10, false, false, 0, 0, 3, 0, 13},
        {"shield damage below a hit", false, 0.4f, false, false, 0, 0, 0, 1, 0},
        {"shield damage beyond a hit never heals", false, 5, false, false, 0, 0, 0, 9, 0},
        {"difficulty off below level 10", false, 10, false, false, 9, 2, 0, 0, 10},
        {"difficulty without a streak", false, 10, false, false, 10, 0, 0, 0, 10},
        {"difficulty on player hits", false, 10, false, false, 10, 2, 0, 0, 110},
        {"difficulty never on enemy hits", true, 10, false, false, 10, 2, 0, 0, 10},
        {"negative reward damage is ignored", true, 10, false, false, 0, 0, -50, 0, 10},
        {"huge reward damage is capped", true, 10, false, false, 0, 0, INT_MAX, 0, 1010},
        {"huge streak is capped", false, 10, false, false, 10, INT_MAX, 0, 0, 50010},
        {"negative streak adds nothing", false, 10, false, false, 10, -7, 0, 0, 10},
        {"a negative amount never heals", true, -5, false, false, 0, 0, 0, 0, 0},
        {"not a number hurts nothing", false, nan, false, false, 10, 2, 0, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four preferences and both boosters are written for every row, zeros included, so
        // that no row inherits a value from the one before.
        engine::Prefs::SetInt("PlayingLevel", c.playingLevel);
        engine::Prefs::SetInt("Winingstreak", c.streak);
        engine::Prefs::SetInt("RewardDamage", c.rewardDamage);
        engine::Prefs::SetInt("ShieldDamage", c.shieldDamage);
        manager->isAttack2XBoosterPackActive = c.attack2x;
        manager->isShieldBoosterPackActive = c.shieldBooster;
        SceneItemBaseCtrl* target = Spawn(kProbe, c.enemyTarget, 1.0f);
        // The health is far above the largest expected loss, 50010, so no row kills the target and
        // the full loss can be measured.
        target->healthPoints = 100000;
        target->OnReceiveHit(c.amount);
        EXPECT_EQ(100000 - target->healthPoints, c.expectedLoss);
        target->Unload();
    }
}

TEST_F(UnitDamageTest, HealingIsClampedAndTheDeadTakeNothing) {
    SceneItemBaseCtrl* unit = Spawn(kProbe, false, 1.0f);
    unit->OnReceiveHit(300.0f);
    EXPECT_EQ(unit->healthPoints, 700);
    // Health is a whole number and the fraction is dropped: 700 plus 250.9 gives 950.
    unit->OnReceiveHealth(250.9f);
    EXPECT_EQ(unit->healthPoints, 950);
    unit->OnReceiveHealth(1e9f);
    EXPECT_EQ(unit->healthPoints, 1000);
    // Negative healing stops at 0 and does not go below it.
    unit->OnReceiveHealth(-5000.0f);
    EXPECT_EQ(unit->healthPoints, 0);
    // Health goes back to 10 so that the next hit is what kills. The death count of 1 after it
    // also shows that reaching 0 through healing was not counted as a death.
    unit->healthPoints = 10;
    unit->OnReceiveHit(10.0f);
    EXPECT_TRUE(unit->isDestroyed);
    EXPECT_TRUE(unit->waitingToUnload);
    EXPECT_EQ(manager->War().deathCount, 1);
    // Neither call may change a dead unit: a second hit must not count another death, and healing
    // must not bring it back.
    unit->OnReceiveHit(50.0f);
    unit->OnReceiveHealth(50.0f);
    EXPECT_EQ(unit->healthPoints, 0);
    EXPECT_EQ(manager->War().deathCount, 1);
}

// Among the upgrades whose required wins have been reached, the one with the largest requirement
// sets the level, wherever it stands in the map; on a tie the earlier entry wins. With 7 wins and
// a at 0, b at 5 and c at 5, the level is that of b; with c listed before b it is that of c.
// Exactly 5 wins are enough for a requirement of 5, and with nothing reached the level is 0.
TEST_F(UnitDamageTest, EnemyLevelsFollowTheUpgradeMapAndTheFirstLocationsWins) {
    const Data::UnitLevelItemData* a = items->GetUnitLevelItem(1);
    const Data::UnitLevelItemData* b = items->GetUnitLevelItem(4);
    const Data::UnitLevelItemData* c = items->GetUnitLevelItem(6);
    // The rows below read the id and level of all three records, so a missing one has to end the
    // test here.
    ASSERT_TRUE(a && b && c);
    struct Case {
        std::vector<std::pair<int, int>> upgrades;
        int wins;
        int expectedLevel;
    };
    const Case cases[] = {
        {{{a->itemId, 0}, {b->itemId, 5}, {c->itemId, 5}}, 7, b->level},  // first of the equal largest
        {{{a->itemId, 0}, {b->itemId, 5}, {c->itemId, 5}}, 0, a->level},
        {{{a->itemId, 0}, {c->itemId, 5}, {b->itemId, 5}}, 5, c->level},
        {{}, 50, 0},
        {{{a->itemId, 3}}, 2, 0},                   // nothing reached yet
        {{{-77, 1}, {a->itemId, 1}}, 4, a->level},  // a key without a level record is skipped
        {{{b->itemId, 9}, {a->itemId, 2}}, 10, b->level},
    };
    for (const Case& k : cases) {
        Data::SceneItemData record;
        // Entries are added in the order the row lists them, which is what decides a tie.
        for (auto [id, wins] : k.upgrades)
            record.npcUnitUpgrades.Add(id, wins);
        EXPECT_EQ(SceneItemBaseCtrl::_GetEnemyLevel(record, k.wins), k.expectedLevel);
    }

    // Set-up takes the level for its stats: a rifleman grows with the campaign.
    BattleData::SetWins(Data::LocationType::LOCATION_1, 30);
    SceneItemBaseCtrl* veteran = Spawn(56, true, 5.0f);
    // The wins drop to 0 while the veteran is alive, and it still has level 2 below: the level is
    // taken at the spawn and not read again.
    BattleData::SetWins(Data::LocationType::LOCATION_1, 0);
    SceneItemBaseCtrl* recruit = Spawn(56, true, 5.0f);
    EXPECT_EQ(veteran->itemLevel, 2);
    EXPECT_EQ(recruit->itemLevel, 0);
    EXPECT_GT(veteran->healthPoints, recruit->healthPoints);
    EXPECT_GT(veteran->hitPoints, recruit->hitPoints);
    EXPECT_EQ(recruit->healthPoints, 60);
}

// Three kinds of corpse are followed from one moment of death: a vehicle is gone after the first
// frame, a soldier after about 3.5 s, and a unit with destroyAfterKill off fades out but stays
// active.
TEST_F(UnitDamageTest, CorpsesLeaveOnTimeOrFadeAndStay) {
    Data::SceneItemData& vehicle = AddUnit(kProbe + 10);
    vehicle.isVehicle = true;
    AddUnit(kProbe + 11);
    AddUnit(kProbe + 12).destroyAfterKill = false;
    SceneItemBaseCtrl* car = Spawn(kProbe + 10, false, 1.0f);
    SceneItemBaseCtrl* soldier = Spawn(kProbe + 11, false, 1.0f);
    SceneItemBaseCtrl* body = Spawn(kProbe + 12, false, 1.0f);
    for (SceneItemBaseCtrl* unit : {car, soldier, body})
        unit->Kill();
    const float killed = static_cast<float>(engine::Time::time);
    // Time is measured from the kill, so it does not matter how much game time passed before it. A
    // step of 0.125 s is exact in binary and adds up without rounding drift.
    auto elapsed = [killed] { return static_cast<float>(engine::Time::time) - killed; };
    Step(1, 0.125f);
    EXPECT_FALSE(car->GetGameObject()->ActiveSelf());
    while (elapsed() < 3.375f)
        Step(1, 0.125f);
    EXPECT_TRUE(soldier->GetGameObject()->ActiveSelf());
    // Two more steps lead from 3.375 s to 3.625 s, so the soldier's removal has to fall between
    // these two checks.
    Step(2, 0.125f);
    EXPECT_FALSE(soldier->GetGameObject()->ActiveSelf());
    while (elapsed() < 7.875f)
        Step(1, 0.125f);
    EXPECT_FLOAT_EQ(SceneItemRenderHelperCtrl::Of(body)->Alpha(), 1.0f);
    while (elapsed() < 9.0f)
        Step(1, 0.125f);
    // The three samples fit an even fade from 8 s to 10 s: untouched at 7.875 s, half gone at 9 s
    // and invisible at 10 s.
    EXPECT_NEAR(SceneItemRenderHelperCtrl::Of(body)->Alpha(), 0.5f, 1e-4f);
    while (elapsed() < 10.0f)
        Step(1, 0.125f);
    EXPECT_FLOAT_EQ(SceneItemRenderHelperCtrl::Of(body)->Alpha(), 0.0f);
    // Five more seconds show that an invisible body is not removed later either, although it is
    // marked as waiting to unload.
    Step(40, 0.125f);
    EXPECT_TRUE(body->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(body->waitingToUnload);
    // Its slot is kept until the battle ends.
    manager->UnloadMission();
    EXPECT_EQ(LiveUnits(), 0);
}

TEST_F(UnitDamageTest, KillsBeforeTheWarReportNothingAndBossKillsWinOnlyBossMissions) {
    SceneItemBaseCtrl* early = Spawn(kProbe, true, 5.0f);
    manager->warStarted = false;
    early->Kill();
    EXPECT_EQ(manager->War().killedCount, 0);
    // A fade start below zero means that no fade was scheduled for this corpse.
    EXPECT_LT(SceneItemRenderHelperCtrl::Of(early)->fadeStartTime, 0.0f);
    manager->warStarted = true;

    // The boss unit is looked up through the first entry of the boss list, so the test does not
    // depend on a fixed unit id.
    const int bossUnit =
        items->GetBossItem(items->GetMarketItem(Data::Ids::BOSS_LIST)->GetItems().front())->linkedUnit;
    SceneItemBaseCtrl* boss = Spawn(bossUnit, true, 5.0f);
    ASSERT_TRUE(boss->isBoss);
    boss->Kill();
    EXPECT_FALSE(manager->War().warEnded);  // a campaign-type battle
    SceneControllerBuilder(manager).MissionType(Data::MissionType::BOSSES);
    // The same kind of boss is killed again, so the mission type is the only difference between a
    // kill that changes nothing and one that wins the battle.
    SceneItemBaseCtrl* second = Spawn(bossUnit, true, 5.0f);
    second->Kill();
    EXPECT_TRUE(manager->War().warEnded);
    EXPECT_TRUE(manager->War().warPassed);
}

TEST_F(UnitDamageTest, TheSpawnShieldKeepsAPlayerUnitOutOfEveryBlast) {
    Edit(56).initialShieldTime = 3.0f;
    // An attacker without hit points does not fight on its own between the blasts.
    SceneItemBaseCtrl* attacker = Spawn(kProbe + 3, true, 3.0f);
    SceneItemBaseCtrl* fresh = manager->AddSceneItem(56, "", false, {3.0f, GroundY(), 0.0f});
    Step(1);
    EXPECT_FALSE(fresh->initialShieldEnded);
    const int full = fresh->healthPoints;
    attacker->hitPoints = 10;
    // The blast is centred on the unit itself, so only the spawn shield, and not distance, can
    // keep it unharmed.
    attacker->AttackHelper->DoSplashAttackOnPoint(fresh->GetActualPosition(), 2.0f, true);
    attacker->hitPoints = 0;
    EXPECT_EQ(fresh->healthPoints, full);
    // Together with the frame stepped above, these 180 frames outlast the 3 s shield.
    Step(3 * 60);
    EXPECT_TRUE(fresh->initialShieldEnded);
    attacker->hitPoints = 10;
    attacker->AttackHelper->DoSplashAttackOnPoint(fresh->GetActualPosition(), 2.0f, true);
    // The loss is exactly one blast of 10, measured from full health, so the earlier blast left
    // nothing behind that takes effect late.
    EXPECT_EQ(fresh->healthPoints, full - 10);
    // Without a shield time a player unit is targetable on its first frame.
    Edit(56).initialShieldTime = 0.0f;
    SceneItemBaseCtrl* bare = manager->AddSceneItem(56, "", false, {3.0f, GroundY(), 0.0f});
    Step(1);
    EXPECT_TRUE(bare->initialShieldEnded);
}

}  // namespace
