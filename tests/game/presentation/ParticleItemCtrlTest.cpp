/*
 * Checks how a particle effect ends: with a pool set, a timed kill hands it back to that pool, and
 * without one a kill just deactivates it. The fixture registers the TestFX template first and then
 * sets up a pool with a single copy, so getting the same object a second time shows that the copy
 * was released.
 */
#include <gtest/gtest.h>

#include "battle/ObjectPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "presentation/ParticleItemCtrl.h"
#include "support/EngineTest.h"

namespace {

class ParticleItemCtrlTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Templates::Register("TestFX", [] {
            engine::GameObject* root = engine::GameObject::Create("TestFX");
            root->AddComponent<ParticleItemCtrl>();
            return root;
        });
        pools.Configure({"TestFX"}, 1, engine::GameObject::Create("Effects"));
        pools.ResetAll();
    }

    NamedPoolArray pools;
};

// An effect goes back to the pools it came from, with no battle manager around.
TEST_F(ParticleItemCtrlTest, AnEffectReturnsThroughItsOwnPool) {
    engine::GameObject* shown = pools.Get("TestFX");
    ASSERT_NE(shown, nullptr);
    auto* effect = shown->GetComponent<ParticleItemCtrl>();
    effect->pool = &pools;
    effect->KillAfter(0.25f);
    // The 0.25 s deadline has to fall after the tenth step and no later than the twentieth.
    Step(10);
    EXPECT_TRUE(shown->ActiveSelf());
    Step(10);
    EXPECT_FALSE(shown->ActiveSelf());
    EXPECT_EQ(pools.Get("TestFX"), shown);  // the one copy is free again
}

TEST_F(ParticleItemCtrlTest, AnEffectWithoutAPoolIsOnlyHidden) {
    engine::GameObject* shown = pools.Get("TestFX");
    ASSERT_NE(shown, nullptr);
    shown->GetComponent<ParticleItemCtrl>()->Kill();
    EXPECT_FALSE(shown->ActiveSelf());
}

}  // namespace
