/*
 * Runs units through scripted fights and checks when they fire, whom they hit and how much health
 * is lost, from rifles and splash guns to shells, jets, bombs, gas and air strikes. Tests adjust
 * the shared data records first and spawn afterwards, so a unit starts with the numbers under
 * test. Time then moves only through Step, in fixed frames, and results are read from health
 * differences, OnBlast listeners and state flags. Units come from a pool whose slots are reused,
 * which decides target order and is itself tested: timers, shells and effects of one life must not
 * touch the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UnitFixture.h"
#include "presentation/ParticleItemCtrl.h"

namespace {

using battletest::UnitTest;
using engine::Vector3;
using Id = Data::SceneItemIDs;

// A sixteenth of a second is exact in binary, so summed frames carry no rounding error and 0.5 s
// is exactly 8 frames.
constexpr float kDt = 1.0f / 16.0f;

// Sets up three records for the tests to edit: a gun doing 1 damage, a target that outlasts many
// hits, and a splash unit doing 100 damage with radius 4.
class AttackTest : public UnitTest {
protected:
    static constexpr int kGun = kProbe;         // single-target, standing
    static constexpr int kTarget = kProbe + 1;  // plain target
    static constexpr int kSplash = kProbe + 2;  // splash, standing

    void SetUp() override {
        UnitTest::SetUp();
        Data::SceneItemData& gun = AddUnit(kGun);
        // One point per shot is enough to show up as a health change and keeps the target alive
        // through long runs.
        gun.hitPoints = gun.hitPointsMax = 1;
        gun.attackRange = gun.attackRangeMax = 6.0f;
        gun.hitSpeed = 0.5f;
        gun.hitTime = 1.0f;
        // Enough health for hits of 1 or 100 to leave it standing, so damage can be read as a
        // plain difference.
        AddUnit(kTarget).healthPoints = 100000;
        Data::SceneItemData& splash = AddUnit(kSplash);
        splash.hitPoints = splash.hitPointsMax = 100;
        splash.attackRange = splash.attackRangeMax = 6.0f;
        splash.splashAttackRadius = 4.0f;
        // hitSpeed is the time between shots, so 100 s keeps this unit from firing a second time
        // within a test.
        splash.hitSpeed = 100.0f;
        StartOnLine("-T-----T-");
    }

    // NoSpread is applied right after the spawn, before any frame runs, so it already holds for
    // the first shot.
    SceneItemBaseCtrl* Gun(int id, bool isEnemy, float x) {
        SceneItemBaseCtrl* unit = Spawn(id, isEnemy, x);
        NoSpread(unit);
        return unit;
    }

    // The target hit by one frame of the attacker, or null.
    static SceneItemBaseCtrl* HitBy(SceneItemBaseCtrl* attacker,
                                    const std::vector<SceneItemBaseCtrl*>& foes) {
        // A hit is recognised by changed health alone. If several foes were hurt, the first in
        // list order is returned, so this suits single-target attackers.
        std::vector<int> before;
        for (SceneItemBaseCtrl* f : foes)
            before.push_back(f->healthPoints);
        // Lifts the reload that the caller set to hold fire, so the one update below is free to
        // shoot.
        attacker->AttackHelper->onReload = false;
        attacker->AttackHelper->UpdateAttackForUnit();
        for (std::size_t i = 0; i < foes.size(); ++i)
            if (foes[i]->healthPoints != before[i]) return foes[i];
        return nullptr;
    }
};

// The gun at 1 and the target at 3 are 2 apart, well inside the range of 6, so timing alone
// decides the shots. Any frame in which the target loses health is noted as a shot frame.
TEST_F(AttackTest, TheFireRhythmByTheTimeline) {
    struct Case {
        // hitSpeed is the time between shots, hitTime the length of a burst and cooldown the pause
        // after it, all in seconds.
        float hitSpeed, hitTime, cooldown;
        std::vector<int> shotFrames;  // frames of 1/16 s, the first one 1
    };
    // In the second case 0.5 s is 8 frames, giving shots at 1, 9 and 17. Then 16 frames of
    // cooldown, 16 of burst and one more frame pass, and 17 + 33 = 50. In the third, the gap after
    // frame 9 is 8 + 8 + 1 = 17 frames, giving 26. Without a cooldown there is no gap, and the
    // next shot after 57 would be at 65, past the 60 frames run.
    const Case cases[] = {
        // Continuous fire every 0.5 s.
        {0.5f, 1.0f, 0.0f, {1, 9, 17, 25, 33, 41, 49, 57}},
        // Three shots a burst (the last one starts the next burst), then the pause and the rest of
        // that burst pass before the next shot.
        {0.5f, 1.0f, 1.0f, {1, 9, 17, 50, 58}},
        {0.25f, 0.5f, 0.5f, {1, 5, 9, 26, 30, 34, 51, 55, 59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cooldown);
        // The record is shared between cases, so all three timings are written again before the
        // gun is spawned.
        Data::SceneItemData& record = Edit(kGun);
        record.hitSpeed = c.hitSpeed;
        record.hitTime = c.hitTime;
        record.cooldownTime = c.cooldown;
        SceneItemBaseCtrl* gun = Gun(kGun, false, 1.0f);
        SceneItemBaseCtrl* target = Spawn(kTarget, true, 3.0f);
        std::vector<int> shots;
        for (int frame = 1; frame <= 60; ++frame) {
            const int before = target->healthPoints;
            Step(1, kDt);
            if (target->healthPoints != before) shots.push_back(frame);
        }
        EXPECT_EQ(shots, c.shotFrames);
        // Both units leave before the next case, so no gun with the old timings keeps shooting at
        // the new target.
        gun->Unload();
        target->Unload();
    }
}

// Each case puts one attacker at x = 0, spawns its foes in order and lets it attack once. The
// table fixes the order of the rules: affinity rank first, then the foes not aimed at lately, then
// the one left alone longest, with range, facing and shield ruling foes out altogether.
TEST_F(AttackTest, TargetChoiceByTheTable) {
    Data::SceneItemData& gun = Edit(kGun);
    // A lower rank is preferred, so 3 beats 5. Rank 100 counts as no preference, and plain kTarget
    // has no entry at all.
    gun.attackAffinity.Add(kTarget + 10, 5);
    gun.attackAffinity.Add(kTarget + 11, 3);
    gun.attackAffinity.Add(kTarget + 12, 100);
    for (int id : {kTarget + 10, kTarget + 11, kTarget + 12})
        AddUnit(id);
    Data::SceneItemData& vehicle = AddUnit(kTarget + 13);
    vehicle.isVehicle = true;
    // Both records are reduced to plain single-target fire without affinities, so what remains
    // different in their cases comes from the unit's id and range.
    for (int id : {static_cast<int>(Id::BAZOOKA), static_cast<int>(Id::SNIPER)}) {
        Data::SceneItemData& record = Edit(id);
        record.splashAttackRadius = 0.0f;
        record.isProjectile = record.attackTrenchOnly = record.inTrenchAttack = false;
        record.attackAffinity.clear();
    }
    const int ghillie = static_cast<int>(Id::GHILLIE_MAN);
    const int sniper = static_cast<int>(Id::SNIPER);
    const int bazooka = static_cast<int>(Id::BAZOOKA);

    struct Foe {
        int id;
        float dx;
        float aimedAgo;  // seconds since it was last aimed at
        bool shielded = false;
    };
    struct Case {
        const char* name;
        int attacker;
        bool inTrench;
        std::vector<Foe> foes;  // in pool order
        int expected;           // index into foes, -1 for none
        // Written to the kGun record only. The loop gives the bazooka 6 and the sniper 12 whatever
        // stands here.
        float range = 6.0f;     // the attacker's own
    };
    // In "recently aimed is passed over" the walk starts at index 1, skips it because it was aimed
    // at 0.5 s ago, and takes index 0 at 9 s. When both are recent, 0.9 s beats 0.2 s. A trench
    // sets the reach to 9 either way: the gun's 6 grows to reach 8.5, while the sniper's 12
    // shrinks and misses 9.5. A ghillie is found within 4 whatever the reach, so at 3.6 it is hit
    // with a range of 3 while a soldier at 3.5 is not.
    const Case cases[] = {
        {"lowest affinity rank",
         kGun,
         false,
         {{kTarget + 10, 2, 9}, {kTarget + 11, 3, 9}, {kTarget, 1, 9}},
         1},
        {"equal ranks: the later slot comes first",
         kGun,
         false,
         {{kTarget + 11, 2, 9}, {kTarget + 11, 1, 9}},
         1},
        {"equal ranks far apart: still the later slot",
         kGun,
         false,
         {{kTarget + 11, 1, 9}, {kTarget + 11, 5, 9}},
         1},
        {"first unaimed is the last slot, not the nearest",
         kGun,
         false,
         {{kTarget, 1, 9}, {kTarget, 5.5f, 9}},
         1},
        {"equally long unaimed: the later slot",
         kGun,
         false,
         {{kTarget, 5.5f, 0.5f}, {kTarget, 0.5f, 0.5f}},
         1},
        {"a rank of 100 is no pick at all", kGun, false, {{kTarget + 12, 2, 9}, {kTarget, 3, 0.5f}}, 1},
        {"first unaimed from the last slot", kGun, false, {{kTarget, 2, 9}, {kTarget, 3, 9}}, 1},
        {"recently aimed is passed over", kGun, false, {{kTarget, 2, 9}, {kTarget, 3, 0.5f}}, 0},
        {"all recently aimed: the longest", kGun, false, {{kTarget, 2, 0.9f}, {kTarget, 3, 0.2f}}, 0},
        {"behind is never a target", kGun, false, {{kTarget, -1, 9}}, -1},
        {"out of range", kGun, false, {{kTarget, 6.5f, 9}}, -1},
        {"a trench reaches 9", kGun, true, {{kTarget, 8.5f, 9}}, 0},
        {"spawn shield", kGun, false, {{kTarget, 2, 9, true}}, -1},
        {"ghillie beyond 4 even from a trench", kGun, true, {{ghillie, 4.5f, 9}}, -1},
        {"ghillie within 4", kGun, true, {{ghillie, 3.9f, 9}}, 0},
        {"a reach below 4 still finds a ghillie within 4", kGun, false, {{ghillie, 3.5f, 9}}, 0, 3.0f},
        {"a reach below 4 and a soldier beyond it", kGun, false, {{kTarget, 3.5f, 9}}, -1, 3.0f},
        {"a reach below 4: the ghillie as far, not the soldier",
         kGun,
         false,
         {{ghillie, 3.6f, 9}, {kTarget, 3.5f, 9}},
         0,
         3.0f},
        {"bazooka skips a far vehicle", bazooka, false, {{kTarget + 13, 4.5f, 9}}, -1},
        {"bazooka fires at a soldier as far", bazooka, false, {{kTarget, 4.5f, 9}}, 0},
        {"sniper in a trench stops at 9", sniper, true, {{kTarget, 9.5f, 9}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ranges are set again for each case because the records outlive the units spawned from
        // them.
        Edit(bazooka).attackRange = Edit(bazooka).attackRangeMax = 6.0f;
        Edit(sniper).attackRange = Edit(sniper).attackRangeMax = 12.0f;
        Edit(kGun).attackRange = Edit(kGun).attackRangeMax = c.range;
        SceneItemBaseCtrl* attacker = Gun(c.attacker, false, 0.0f);
        attacker->isInTrench = c.inTrench;
        Step(1, kDt);  // let the clock move past zero
        // Holds fire while the foes are placed and their aim times set. HitBy releases it.
        attacker->AttackHelper->onReload = true;
        // Pool order is slot order; the pass walks from the last slot.
        std::vector<SceneItemBaseCtrl*> foes;
        for (const Foe& f : c.foes) {
            SceneItemBaseCtrl* foe = Spawn(f.id, true, f.dx);
            // Turns an age into a time stamp. The clock has barely started, so an age of 9 s gives
            // a negative time, which simply means long ago.
            foe->lastAimedTime = static_cast<float>(engine::Time::time) - f.aimedAgo;
            foe->initialShieldEnded = !f.shielded;
            foes.push_back(foe);
        }
        SceneItemBaseCtrl* hit = HitBy(attacker, foes);
        // The index is tested first because -1 stands for no hit and must not be used to look into
        // foes.
        EXPECT_EQ(hit, c.expected < 0 ? nullptr : foes[c.expected]);
        for (SceneItemBaseCtrl* f : foes)
            f->Unload();
        attacker->Unload();
    }
}

// Damage falls in a straight line from full at the centre to nothing at the radius. No frame is
// stepped here, so all damage comes from the direct calls.
TEST_F(AttackTest, SplashFallsOffWithDistanceAndBlastsHurtBothSidesButNotTheShielded) {
    SceneItemBaseCtrl* attacker = Gun(kSplash, false, 0.0f);
    SceneItemBaseCtrl* atFoot = Spawn(kTarget, true, 0.0f);
    SceneItemBaseCtrl* half = Spawn(kTarget, true, 2.0f);
    SceneItemBaseCtrl* edge = Spawn(kTarget, true, 4.0f);
    const int full = atFoot->healthPoints;
    // With 100 damage and radius 4, distances 0, 2 and 4 lose 0, 50 and 100 percent, leaving 100,
    // 50 and 0.
    attacker->AttackHelper->Attack({atFoot, half, edge}, true, false);
    EXPECT_EQ(full - atFoot->healthPoints, 100);
    EXPECT_EQ(full - half->healthPoints, 50);
    EXPECT_EQ(full - edge->healthPoints, 0);

    SceneItemBaseCtrl* friendNear = Spawn(kTarget, false, 11.0f);
    SceneItemBaseCtrl* foeNear = Spawn(kTarget, true, 9.0f);
    SceneItemBaseCtrl* shielded = Spawn(kTarget, false, 10.0f);
    shielded->initialShieldEnded = false;
    SceneItemBaseCtrl* far = Spawn(kTarget, true, 14.5f);
    std::vector<std::pair<Vector3, float>> blasts;
    attacker->AttackHelper->OnBlast.Add([&](Vector3 p, float r) { blasts.emplace_back(p, r); });
    // The centre at x = 10 lies 1 from both neighbours, on either side, so each takes 100 * (1 -
    // 1/4) = 75. The shielded unit stands at the very centre and still takes nothing, and the one
    // at 14.5 is 4.5 away, outside the radius.
    attacker->AttackHelper->DoSplashAttackOnPoint({10.0f, GroundY(), 0.0f}, 4.0f, true);
    EXPECT_EQ(full - friendNear->healthPoints, 75);
    EXPECT_EQ(full - foeNear->healthPoints, 75);
    EXPECT_EQ(shielded->healthPoints, full);
    EXPECT_EQ(far->healthPoints, full);
    ASSERT_EQ(blasts.size(), 1u);
    // A blast without a radius reaches nobody, even on the spot.
    attacker->AttackHelper->DoSplashAttackOnPoint(friendNear->GetActualPosition(), 0.0f, true);
    EXPECT_EQ(full - friendNear->healthPoints, 75);
}

// Follows one shell through its delay, its arc, the impact and its removal, then fires one with
// neither speed nor distance.
TEST_F(AttackTest, AProjectileLandsOnTimeOnItsArcAndBlastsThere) {
    Data::SceneItemData& mortar = Edit(kSplash);
    mortar.isProjectile = true;
    mortar.linkedProjectile = 7900;
    // The numbers are speed 10, arc height 2 and launch delay 0.5 s, so the 5 units to the target
    // take 0.5 s of flight.
    AddProjectile(7900, 10.0f, 2.0f, 0.5f);
    AddProjectile(7901, 0.0f, 2.0f, 0.0f);
    SceneItemBaseCtrl* gun = Gun(kSplash, false, 0.0f);
    std::vector<Vector3> blasts;
    gun->AttackHelper->OnBlast.Add([&](Vector3 p, float) { blasts.push_back(p); });
    ProjectileCtrl* shell = manager->DropProjectile(7900, gun, {5.0f, GroundY(), 0.0f});
    ASSERT_NE(shell, nullptr);
    const float fired = static_cast<float>(engine::Time::time);
    // At speed 10 a frame of 1/64 s covers 0.15625 units, so frame 16 falls exactly on the
    // half-way point at 2.5, where the arc is sampled.
    constexpr float kFrame = 1.0f / 64.0f;
    while (!shell->projectileStarted)
        Step(1, kFrame);
    const float launched = static_cast<float>(engine::Time::time);
    EXPECT_NEAR(launched - fired, 0.5f, kFrame);
    const Vector3 start = shell->startPosition;
    // If no frame falls on the half-way point, this value stays and the height check fails instead
    // of passing unnoticed.
    float peak = -1e9f;
    float arrivedAt = -1.0f;
    for (int frame = 0; frame < 200 && arrivedAt < 0.0f; ++frame) {
        Step(1, kFrame);
        const Vector3 p = shell->GetGameObject()->transform.Position();
        if (std::fabs(p.x - (start.x + 2.5f)) < 1e-4f) peak = p.y;
        if (shell->arrived) arrivedAt = static_cast<float>(engine::Time::time);
    }
    EXPECT_NEAR(arrivedAt - launched, 0.5f, kFrame);
    // The straight line at half way lies half way between the two heights.
    EXPECT_NEAR(peak - (start.y + GroundY()) * 0.5f, 2.0f, 1e-4f);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0], Vector3(5.0f, GroundY(), 0.0f));
    EXPECT_EQ(camera->shakes, 1);
    // The Ref turns false once its object is destroyed, whereas the plain pointer would dangle
    // after the steps below.
    const engine::Ref<ProjectileCtrl> shellRef = shell;
    Step(6 * 64, kFrame);
    EXPECT_FALSE(shellRef);  // destroyed 5 s after the impact

    // No speed, no distance: the shot still lands on its first flight frame, without NaN.
    ProjectileCtrl* dud = manager->DropProjectile(7901, gun, gun->GetPosition());
    Step(3, kFrame);
    EXPECT_TRUE(dud->arrived);
    EXPECT_FALSE(std::isnan(dud->GetGameObject()->transform.Position().y));
    EXPECT_EQ(blasts.size(), 2u);
}

// The shell needs 1 s for its 5 units at speed 5, and its gun is unloaded on the way. The impact
// must use the damage and radius the shell was fired with, since the gun pointer by then leads to
// another unit.
TEST_F(AttackTest, AShotThatOutlivesItsUnitBlastsWithWhatFiredIt) {
    Data::SceneItemData& mortar = Edit(kSplash);
    mortar.isProjectile = true;
    AddProjectile(7900, 5.0f, 1.0f, 0.0f);
    SceneItemBaseCtrl* gun = Gun(kSplash, false, 0.0f);
    std::vector<Vector3> blasts;
    gun->AttackHelper->OnBlast.Add([&](Vector3 p, float) { blasts.push_back(p); });
    ProjectileCtrl* shell = manager->DropProjectile(7900, gun, {5.0f, GroundY(), 0.0f});
    SceneItemBaseCtrl* victim = Spawn(kTarget, true, 5.0f);
    const int full = victim->healthPoints;
    Step(4);
    // The gun's slot is reused by an unarmed unit before the shell lands.
    gun->Unload();
    SceneItemBaseCtrl* reused = Spawn(kTarget, false, -3.0f);
    // The pool hands back the same object. Without that the test would not show a stale pointer at
    // all.
    ASSERT_EQ(reused, gun);
    Step(90);
    EXPECT_TRUE(shell->arrived);
    EXPECT_EQ(full - victim->healthPoints, 100);  // the mortar's hit at the centre
    EXPECT_TRUE(blasts.empty());                  // nothing asked of the reused unit
    EXPECT_EQ(reused->healthPoints, reused->FullHealth());
}

// Four cycles 0.25 s apart drop blasts one unit apart, from 2 behind the jet's x of 3 to 1 ahead
// of it. The kill follows 2 s after the run ends.
TEST_F(AttackTest, TheFighterStrafesItsLineThenDies) {
    Data::SceneItemData& fighter = Edit(static_cast<int>(Id::FIGHTER_JET));
    fighter.attackCycles = 4;
    fighter.airHitSpeed = 0.25f;
    // Equal bounds leave no room for a random start time.
    fighter.attackStartTimeMin = fighter.attackStartTimeMax = 0.5f;
    fighter.entryTime = 0.0f;
    SceneItemBaseCtrl* jet = Spawn(static_cast<int>(Id::FIGHTER_JET), false, 3.0f);
    std::vector<float> xs;
    jet->AttackHelper->OnBlast.Add([&](Vector3 p, float) { xs.push_back(p.x); });
    float runEnded = -1.0f;
    for (int frame = 0; frame < 16 * 8 && !jet->isDestroyed; ++frame) {
        // The flag is read before and after the step, since its change from on to off marks the
        // frame in which the run ended.
        const bool on = jet->AttackHelper->_isAttackStartedForFighterJet;
        Step(1, kDt);
        if (on && !jet->AttackHelper->_isAttackStartedForFighterJet)
            runEnded = static_cast<float>(engine::Time::time);
    }
    EXPECT_EQ(xs, (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
    ASSERT_TRUE(jet->isDestroyed);
    EXPECT_NEAR(jet->Combat().killedTime - runEnded, 2.0f, kDt);
    EXPECT_EQ(jet->GetPositionX(), 3.0f);  // it never walks
}

// The fuse of 3 s sets off the first blast at the bomb's own place, then one unit to the left and
// one to the right within about 0.2 s. Four seconds of frames cover all of it.
TEST_F(AttackTest, TheTimeBombGoesOffThreeTimesThenLeaves) {
    Data::SceneItemData& bombRecord = Edit(static_cast<int>(Id::TIME_BOMB));
    bombRecord.specialItemTime = 3.0f;
    SceneItemBaseCtrl* bomb = manager->DropTimeBomb({2.0f, GroundY(), 0.0f});
    ASSERT_NE(bomb, nullptr);
    SceneItemBaseCtrl* friendly = Spawn(kTarget, false, 2.0f);
    std::vector<std::pair<float, float>> blasts;  // time, x
    bomb->AttackHelper->OnBlast.Add(
        [&](Vector3 p, float) { blasts.emplace_back(static_cast<float>(engine::Time::time), p.x); });
    const float placed = static_cast<float>(engine::Time::time);
    Step(16 * 4, kDt);
    ASSERT_EQ(blasts.size(), 3u);
    EXPECT_EQ(blasts[0].second, 2.0f);
    EXPECT_EQ(blasts[1].second, 1.0f);
    EXPECT_EQ(blasts[2].second, 3.0f);
    EXPECT_NEAR(blasts[0].first - placed, 3.0f, kDt);
    EXPECT_LE(blasts[2].first - blasts[0].first, 0.2f + kDt);
    EXPECT_FALSE(bomb->GetGameObject()->ActiveSelf());
    EXPECT_LT(friendly->healthPoints, friendly->FullHealth());  // bombs hurt their own side too
    EXPECT_GE(camera->shakes, 3);
}

// The cloud lasts 6 s and hurts once a second. Its side's gas flag must go up in the first frame
// and come down however the cloud ends: by running out, by being killed or with the mission.
TEST_F(AttackTest, AGasCloudHurtsTheUnmaskedOfBothSidesAndAlwaysReportsItsEnd) {
    Data::SceneItemData& gas = Edit(static_cast<int>(Id::GAS));
    gas.hitTime = 6.0f;
    gas.hitSpeed = 1.0f;
    gas.isWalkable = false;
    SceneItemBaseCtrl* cloud = Gun(static_cast<int>(Id::GAS), false, 2.0f);
    SceneItemBaseCtrl* bareFoe = Spawn(kTarget, true, 2.5f);
    SceneItemBaseCtrl* bareFriend = Spawn(kTarget, false, 1.5f);
    SceneItemBaseCtrl* maskedFoe = Spawn(kTarget, true, 2.2f);
    SceneItemBaseCtrl* maskedFriend = Spawn(kTarget, false, 1.8f);
    maskedFoe->ActivateMask(true);
    maskedFriend->ActivateMask(true);
    float largest = 0.0f;
    cloud->AttackHelper->OnBlast.Add([&](Vector3, float r) { largest = std::max(largest, r); });
    const int full = bareFoe->healthPoints;
    Step(1, kDt);
    EXPECT_TRUE(manager->Drops().isGasAttackUser);
    Step(16 * 7, kDt);
    EXPECT_TRUE(cloud->isDestroyed);
    EXPECT_FALSE(manager->Drops().isGasAttackUser);
    // Dividing the loss by the damage of one hit gives the number of hits. The range 5 to 7 allows
    // for where the first and last ticks fall in the 6 s.
    const int hits = (full - bareFoe->healthPoints) / cloud->hitPoints;
    EXPECT_GE(hits, 5);
    EXPECT_LE(hits, 7);
    EXPECT_EQ(bareFriend->healthPoints, bareFoe->healthPoints);
    EXPECT_EQ(maskedFoe->healthPoints, full);
    EXPECT_EQ(maskedFriend->healthPoints, full);
    EXPECT_LE(largest, cloud->attackRange * 0.5f);

    // Killed by other means halfway, a cloud still ends its side's attack.
    SceneItemBaseCtrl* second = Gun(static_cast<int>(Id::GAS), true, 4.0f);
    Step(16, kDt);
    EXPECT_TRUE(manager->isGasAttackEnemy);
    // The flag is checked straight after the hit, with no step between, so it has to be cleared by
    // the kill itself and not by a later update.
    second->OnReceiveHit(1e6f);
    EXPECT_FALSE(manager->isGasAttackEnemy);
    SceneItemBaseCtrl* third = Gun(static_cast<int>(Id::GAS), true, 4.0f);
    Step(16, kDt);
    EXPECT_TRUE(manager->isGasAttackEnemy);
    manager->UnloadMission();
    EXPECT_FALSE(manager->isGasAttackEnemy);
    (void)third;
}

// However often the effects are played, the shooter keeps one kill listener and one effect entry.
// On its death it may stop that effect only while it is still its own.
TEST_F(AttackTest, KillListenersDoNotPileUpAndStopOnlyTheirOwnEffects) {
    Data::SceneItemData& gun = Edit(kGun);
    gun.attackFXs = {"MuzzleFlashFX"};
    SceneItemBaseCtrl* shooter = Gun(kGun, false, 0.0f);
    shooter->RenderHelper->hasRenderer = true;
    const std::size_t before = shooter->OnItemKilledEvent.ListenerCount();
    for (int i = 0; i < 20; ++i)
        shooter->PlayAttackEffects(0.0f);
    EXPECT_EQ(shooter->OnItemKilledEvent.ListenerCount(), before + 1);
    ASSERT_EQ(shooter->Combat().attackFxs.size(), 1u);
    PooledEffect* flash = shooter->Combat().attackFxs[0].effect.Get();
    // The flash goes back to its pool and is shown again for someone else.
    flash->Kill();
    PooledEffect* again = manager->ShowParticle("MuzzleFlashFX", {9, 9, 0}, 0, 5);
    // The pool must return the same object here, or the last check would look at an effect the
    // shooter never had.
    ASSERT_EQ(again, flash);
    shooter->Kill();
    EXPECT_TRUE(again->GetGameObject()->ActiveSelf());
}

// The strike's timer would run out at 2 s, but its unit is unloaded after one frame and the slot
// is taken by another. Three seconds later the newcomer must still be active.
TEST_F(AttackTest, AnAirStrikesTimerSparesTheNextLifeOfItsSlot) {
    Data::SceneItemData& strike = AddUnit(kProbe + 20);
    strike.dragAndDrop = true;
    strike.hitTime = 2.0f;
    strike.airHitPoints = 1;
    strike.airWavesCount = 0;
    SceneItemBaseCtrl* plane = Spawn(kProbe + 20, false, 1.0f);
    Step(1, kDt);
    plane->Unload();
    SceneItemBaseCtrl* next = Spawn(kTarget, false, 1.0f);
    ASSERT_EQ(next, plane);
    Step(16 * 3, kDt);
    EXPECT_TRUE(next->GetGameObject()->ActiveSelf());
    // In its own life the timer does unload it.
    SceneItemBaseCtrl* other = Spawn(kProbe + 20, false, 1.0f);
    Step(16 * 3, kDt);
    EXPECT_FALSE(other->GetGameObject()->ActiveSelf());
}

// The direct hits of an air strike land on every foe whose drawn place is in reach, measured in
// x and y from the drop point, wherever its own x is, and on no other.
TEST_F(AttackTest, AnAirStrikeHitsTheFoesDrawnWithinItsReach) {
    Data::SceneItemData& strike = AddUnit(kProbe + 21);
    strike.dragAndDrop = true;
    strike.hitPoints = strike.hitPointsMax = 7;
    strike.attackRange = strike.attackRangeMax = 3.0f;
    // One round of hits is all that fits, and with no wait or entry time it falls within the few
    // frames stepped below.
    strike.hitSpeed = 100.0f;
    strike.airAttackWaitTime = 0.0f;
    strike.airWavesCount = 0;
    strike.hitTime = 5.0f;  // it leaves then
    strike.entryTime = 0.0f;
    SceneItemBaseCtrl* plane = Gun(kProbe + 21, false, 0.0f);
    struct Case {
        float x, offsetX, offsetY;
        bool hit;
    };
    // The drawn place is x plus the offset, compared with a reach of 3. The foe at 9 is drawn at 2
    // and is hit, while the one at 1 is drawn at 7 and is not. At (2, 2.5) the distance is about
    // 3.2, so height alone can put a foe out of reach.
    const Case cases[] = {
        {-2.9f, 0.0f, 0.0f, true},   // behind the drop point counts too
        {2.9f, 0.0f, 0.0f, true},    //
        {3.2f, 0.0f, 0.0f, false},   // just out of reach
        {2.0f, 0.0f, 2.5f, false},   // in reach along x, drawn too high
        {9.0f, -7.0f, 0.0f, true},   // far off, drawn in reach by a peer's offset
        {1.0f, 6.0f, 0.0f, false},   // near, drawn out of reach
        {30.0f, 0.0f, 0.0f, false},  //
    };
    std::vector<SceneItemBaseCtrl*> foes;
    for (const Case& c : cases) {
        SceneItemBaseCtrl* foe = Spawn(kTarget, true, c.x);
        ASSERT_NE(foe->RenderHelper, nullptr);
        // No frame has run since the spawn, so the entry is marked finished by hand.
        foe->finishedEntry = true;
        foe->RenderHelper->drawOffset = {c.offsetX, c.offsetY, 0.0f};
        // The offset was written straight into the render helper, so the manager is told of it
        // separately.
        manager->NoteDrawOffset(c.offsetX);
        foes.push_back(foe);
    }
    std::vector<int> before;
    for (SceneItemBaseCtrl* f : foes)
        before.push_back(f->healthPoints);
    Step(3, kDt);
    for (std::size_t i = 0; i < foes.size(); ++i)
        EXPECT_EQ(foes[i]->healthPoints < before[i], cases[i].hit) << "foe at " << cases[i].x;
    // Three frames are less than 0.2 s, far from the 5 s after which the strike leaves, so it must
    // still be attacking.
    EXPECT_TRUE(plane->AttackHelper->isAttacking);
}

}  // namespace
