/*
 * Checks the pools that lend out units, effects and projectiles, and the manager's queries that
 * count and find units in them. The pool tests look at growth, taking back and resetting, partly
 * on pools built by hand and partly on the manager's own. The query tests place units at known
 * trenches, kill or move some, and compare the answers for both sides. The fixture loads mission 1
 * beforehand, so a path, a stage and filled pools exist when a test begins.
 */
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/ObjectPool.h"
#include "battle/ProjectileCtrl.h"
#include "battle/SceneItemPooler.h"
#include "engine/core/Templates.h"
#include "presentation/ParticleItemCtrl.h"

namespace {

using battletest::BattleTest;

class PoolsTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        InitReturningPlayer();
        manager->LoadCampaign(1);
    }
};

// A pool of 10 that is fully in use grows by another 10 when asked for one more. Reset then frees
// the used units, including one that is fading, and keeps the grown size.
TEST_F(PoolsTest, AFullUnitPoolGrowsByItsStepAndResetFreesOnlyUnitsInUse) {
    SceneItemPooler pool;
    pool.amountToPool = 10;
    pool.container = engine::GameObject::Create("Units");
    pool.Init();
    ASSERT_EQ(pool.pooledCount, 10);
    std::vector<SceneItemBaseCtrl*> used;
    for (int i = 0; i < 10; ++i) {
        SceneItemBaseCtrl* unit = pool.GetPooledItem();
        // Activated and given data at once, so the next request has to pass over this unit.
        // Without that the pool would not run out after ten.
        unit->GetGameObject()->SetActive(true);
        unit->SetData(56, "", false, {});
        used.push_back(unit);
    }
    SceneItemBaseCtrl* eleventh = pool.GetPooledItem();
    EXPECT_EQ(pool.pooledCount, 20);
    // Growth appends, so the first new unit sits right behind the ten old ones.
    EXPECT_EQ(eleventh, pool.pooledItems[10]);
    EXPECT_EQ(eleventh->GetGameObject()->name, "SceneItemBase");

    // Unit 15 came with the growth and was not handed out. Its life counter would change if Reset
    // treated it like a used one.
    const int freeLife = pool.pooledItems[15]->lifeCounter;
    used[3]->Kill();  // dead and fading: still in use
    pool.Reset();
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_EQ(pool.pooledCount, 20);
    EXPECT_EQ(pool.pooledItems[15]->lifeCounter, freeLife);  // free units untouched
    for (SceneItemBaseCtrl* unit : used) {
        EXPECT_TRUE(unit->isDestroyed);
        // The killed unit had an unload pending; Reset must settle that too, or it would strike
        // the next user of the unit.
        EXPECT_FALSE(unit->waitingToUnload);
    }
}

// Growing by a starting size of 0 would add nothing, so the pool must add at least one unit when
// asked.
TEST_F(PoolsTest, AUnitPoolOfSizeZeroStillGrows) {
    SceneItemPooler pool;
    pool.amountToPool = 0;
    pool.container = engine::GameObject::Create("Units");
    pool.Init();
    EXPECT_NE(pool.GetPooledItem(), nullptr);
    EXPECT_GE(pool.pooledCount, 1);
}

TEST_F(PoolsTest, NamedPoolsHandOutByFirstMatchAndTakeBackIntoOnePool) {
    engine::GameObject* container = engine::GameObject::Create("Pool");
    NamedPoolArray array;
    // Three pools of two copies make six children. The repeated name shows which pool answers when
    // two would match.
    array.Configure({"DustFX", "FlameFX", "DustFX"}, 2, container);
    array.ResetAll();
    EXPECT_EQ(container->ChildCount(), 6);
    engine::GameObject* dust = array.Get("DustFX");
    ASSERT_NE(dust, nullptr);
    // The first pool with the name serves the request, not the third.
    EXPECT_TRUE(array.pools[0].Holds(dust));
    EXPECT_TRUE(dust->ActiveSelf());
    EXPECT_EQ(array.Get("NoSuchFX"), nullptr);

    engine::GameObject* elsewhere = engine::GameObject::Create("Elsewhere");
    // Moved away, as an effect attached to a unit would be, so that Return has to bring it back
    // under the container.
    dust->SetParent(elsewhere);
    EXPECT_TRUE(array.Return(dust));
    EXPECT_FALSE(dust->ActiveSelf());
    EXPECT_EQ(dust->Parent(), container);
    // The third pool has the same name, but a copy held by two pools could be handed out twice.
    EXPECT_FALSE(array.pools[2].Holds(dust));

    // No pool carries this name, so Return must refuse the object and leave its parent and active
    // state alone.
    engine::GameObject* stray = engine::GameObject::Create("Unknown", elsewhere);
    EXPECT_FALSE(array.Return(stray));
    EXPECT_EQ(stray->Parent(), elsewhere);
    EXPECT_TRUE(stray->ActiveSelf());

    // Growth by the step, then a re-fill takes every copy back without making new ones.
    for (int i = 0; i < 3; ++i)
        array.Get("FlameFX");
    // Two copies were ready and the third request adds a step of two: 2 + 2 = 4.
    EXPECT_EQ(array.pools[1].pooledCount, 4);
    const int children = container->ChildCount();
    array.ResetAll();
    // Lets a frame pass before the children are counted, as surplus copies may leave the container
    // only at its end. The count goes from 8 back to 6.
    Step();
    EXPECT_EQ(array.pools[1].pooledCount, 2);
    EXPECT_EQ(container->ChildCount(), children - 2);
    for (const GameObjectPooler& pool : array.pools)
        for (const auto& ref : pool.pooledItems)
            EXPECT_FALSE(ref->ActiveSelf());
}

// Loads missions 2, 3 and 4 in turn. The number of renderer copies must stay what mission 1 left,
// or each battle would add to the scene.
TEST_F(PoolsTest, MissionLoadsReuseTheRendererPools) {
    const int copies = manager->ArmaturePrefabsPoolContainer->ChildCount();
    for (int i = 0; i < 3; ++i) {
        manager->UnloadMission();
        manager->LoadCampaign(2 + i);
    }
    Step();
    EXPECT_EQ(manager->ArmaturePrefabsPoolContainer->ChildCount(), copies);
}

TEST_F(PoolsTest, ParticlesReturnAfterTheirTime) {
    // A time of -1 means the effect's own duration. That is set to 0.5 s just below, so KillAfter
    // is called again to arm the timer with the new value.
    PooledEffect* own = manager->ShowParticle("DustFX", {1, 2, 0}, 90.0f, -1.0f);
    ASSERT_NE(own, nullptr);
    own->duration = 0.5f;
    own->KillAfter(-1.0f);
    PooledEffect* timed = manager->ShowParticle("FlameFX", {0, 0, 0}, 0.0f, 2.0f);
    EXPECT_EQ(own->GetGameObject()->transform.Position(), engine::Vector3(1, 2, 0));
    EXPECT_FLOAT_EQ(own->GetGameObject()->transform.localRotationZ, 90.0f);
    // 36 frames are 0.6 s: past the 0.5 s effect, before the 2 s one. With 90 more the total is
    // 2.1 s.
    Step(36);
    EXPECT_FALSE(own->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(timed->GetGameObject()->ActiveSelf());
    Step(90);
    EXPECT_FALSE(timed->GetGameObject()->ActiveSelf());
    EXPECT_EQ(manager->ShowParticle("NoSuchFX", {}, 0, 1), nullptr);
}

// An unknown id gives null instead of a shot without data. A known one gives an object named
// exactly after its prefab, with the target already set.
TEST_F(PoolsTest, ProjectilesNeedARecord) {
    EXPECT_EQ(manager->DropProjectile(-12345, engine::Vector3{0, 0, 0}, engine::Vector3{1, 0, 0}), nullptr);
    ASSERT_FALSE(items->GetAllProjectileItems().empty());
    const Data::ProjectileItemData& record = items->GetAllProjectileItems().front();
    ProjectileCtrl* shot =
        manager->DropProjectile(record.itemId, engine::Vector3{1, 0, 0}, engine::Vector3{5, 0, 0});
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GetGameObject()->name, record.prefabName);
    EXPECT_EQ(shot->target, engine::Vector3(5, 0, 0));
}

class QueriesTest : public PoolsTest {};

// A killed unit fades for a while and stays in its pool, so the queries must leave it out. A dead
// vehicle still holds the front and counts in its bunch, but not in the unit count.
TEST_F(QueriesTest, FadingUnitsDoNotCountExceptDeadVehiclesAtTheFront) {
    SceneItemBaseCtrl* soldier = PlaceInTrench(56, false, 0, 1);
    SceneItemBaseCtrl* front = PlaceInTrench(56, false, 1, 1);
    EXPECT_EQ(manager->GetFrontUnitUser(), front);
    EXPECT_EQ(manager->GetUserUnitCount(56), 2);
    front->Kill();
    EXPECT_EQ(manager->GetUserUnitCount(56), 1);
    EXPECT_EQ(manager->GetFrontUnitUser(), soldier);
    EXPECT_EQ(manager->GetBunchUnitsCountUser(1), 1);

    int vehicleId = -1;
    // The loop keeps the last match; any vehicle that is not dragged onto the field will do.
    for (const Data::SceneItemData& record : items->GetAllSceneItems())
        if (record.isVehicle && !record.dragAndDrop) vehicleId = record.itemId;
    ASSERT_NE(vehicleId, -1);
    SceneItemBaseCtrl* vehicle = PlaceInTrench(vehicleId, false, 1, 1);
    vehicle->Kill();
    EXPECT_EQ(manager->GetFrontUnitUser(), vehicle);
    // The living soldier and the dead vehicle make two; the soldier killed before is left out.
    EXPECT_EQ(manager->GetBunchUnitsCountUser(1), 2);
    EXPECT_EQ(manager->GetUserUnitCount(vehicleId), 0);
}

// Without units the player's line is at 0 and the enemy's at the end of the path. A player unit
// left of 0 does not pull the line back, while one at 1.5 moves it forward.
TEST_F(QueriesTest, FrontPositionDefaults) {
    // The player's line is measured from 0, even on a path that starts left of it.
    ASSERT_LT(Path()->StartPoint->transform.Position().x, 0.0f);
    EXPECT_FLOAT_EQ(manager->GetFrontUnitPosition(false), 0.0f);
    EXPECT_FLOAT_EQ(manager->GetFrontUnitPosition(true), Path()->EndPoint->transform.Position().x);
    const float startX = Path()->StartPoint->transform.Position().x;
    SceneItemBaseCtrl* behind = manager->AddSceneItem(56, "", false, {startX + 0.5f, 0.0f, 0.0f});
    ASSERT_NE(behind, nullptr);
    ASSERT_LT(behind->GetPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(manager->GetFrontUnitPosition(false), 0.0f);
    SceneItemBaseCtrl* ahead = manager->AddSceneItem(56, "", false, {1.5f, 0.0f, 0.0f});
    ASSERT_NE(ahead, nullptr);
    EXPECT_FLOAT_EQ(manager->GetFrontUnitPosition(false), 1.5f);
    behind->Unload();
    ahead->Unload();

    // The unit queries answer null where the position queries fall back to a default, so callers
    // of these have to check.
    EXPECT_EQ(manager->GetFrontUnitUser(), nullptr);
    EXPECT_EQ(manager->GetFrontUnitEnemy(), nullptr);
    SceneItemBaseCtrl* enemy = PlaceInTrench(56, true, 1, -1);
    EXPECT_EQ(manager->GetFrontUnitEnemy(), enemy);
    EXPECT_FLOAT_EQ(manager->GetFrontUnitPosition(true), TrenchX(1));
    EXPECT_EQ(manager->GetSceneItemEnemyByInstanceId(enemy->instanceId), enemy);
    EXPECT_EQ(manager->GetSceneItemUserByInstanceId(enemy->instanceId), nullptr);
}

// An unknown id gets a cap of 999. Three units more than the enemy pool holds force it to grow,
// and the count must include those beyond the old size.
TEST_F(QueriesTest, CapsAndGrownPoolsAreCountedWhole) {
    EXPECT_EQ(manager->GetUnitMaxCount(-777), 999);
    EXPECT_FALSE(manager->IsMaxCountReached(56));
    const int initial = manager->enemyUnitsPooler.pooledCount;
    for (int i = 0; i < initial + 3; ++i)
        PlaceInTrench(56, true, 1, -1);
    EXPECT_GT(manager->enemyUnitsPooler.pooledCount, initial);
    EXPECT_EQ(manager->GetEnemyUnitCount(56), initial + 3);
    // The cap comes from the data, so the expectation is computed from it rather than written as a
    // fixed answer.
    EXPECT_EQ(manager->IsMaxCountReachedEnemy(56), initial + 3 >= manager->GetUnitMaxCount(56));
}

// A bunch order leaves units that fight from the trench in place, here the gunner 59, and takes
// the bunch off the trench. The order for the whole trench sends out both.
TEST_F(QueriesTest, TheWholeTrenchOrderMovesEveryUnitTheBunchOrderOnlyWalkers) {
    SceneItemBaseCtrl* gunner = PlaceInTrench(59, false, 0, 3);  // attacks from trenches
    SceneItemBaseCtrl* soldier = PlaceInTrench(56, false, 0, 3);
    for (SceneItemBaseCtrl* unit : {gunner, soldier}) {
        unit->isInTrench = true;
        unit->currentTrenchIndex = 0;
    }
    Stage()->AddBunchToTrench(3, 0);
    // Mind the argument order: the trench comes first here and in IsTrenchOpenForBunchUser, but
    // the bunch comes first in AddBunchToTrench and IsTrenchContainsBunch.
    manager->OpenTrenchUserForBunch(0, 3);
    EXPECT_TRUE(gunner->isInTrench);
    EXPECT_FALSE(soldier->isInTrench);
    EXPECT_FALSE(Stage()->IsTrenchContainsBunch(3, 0));
    EXPECT_TRUE(Stage()->IsTrenchOpenForBunchUser(0, 3));

    soldier->isInTrench = true;
    manager->OpenTrench(0);
    EXPECT_FALSE(gunner->isInTrench);
    EXPECT_FALSE(soldier->isInTrench);
    EXPECT_TRUE(Stage()->IsTrenchOpen(0));

    // Orders are refused outside a running war.
    gunner->isInTrench = true;
    manager->UnloadMission();
    // The stage is gone after unloading, so the order has to return before it needs one, and a
    // drop answers with null.
    manager->OpenTrench(0);
    EXPECT_EQ(manager->DropEnemy(56), nullptr);
}

}  // namespace
