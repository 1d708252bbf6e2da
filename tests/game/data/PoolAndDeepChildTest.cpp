/*
 * Checks an object pool and a search for a named descendant. The pool cases take copies of a
 * registered template, free them in several ways and compare the returned pointers with the pool's
 * own slots, so slot order and identity both count. The fixture only points the pool at its
 * template and container; each case sets amountToPool and then calls Init before the first
 * request. The search case builds one tree by hand and queries it by name and by path.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/Extensions.h"
#include "data/GameObjectPooler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;

class PoolTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The template's root has a different name from its key, so the name check after Init
        // shows that copies are renamed to the item name and do not keep "ShellRoot".
        engine::Templates::Register("Shell", [] {
            GameObject* root = GameObject::Create("ShellRoot");
            GameObject::Create("Smoke", root);
            return root;
        });
        container = GameObject::Create("ArmaturePrefabsPoolContainer");
        pool.itemToPool = "Shell";
        pool.poolContainer = container;
    }

    GameObject* container = nullptr;
    GameObjectPooler pool;
};

TEST_F(PoolTest, InitMakesInactiveNamedCopiesUnderTheContainer) {
    pool.amountToPool = 3;
    pool.Init();
    ASSERT_EQ(pool.pooledCount, 3);
    ASSERT_EQ(pool.pooledItems.size(), 3u);
    for (const auto& item : pool.pooledItems) {
        // An assertion, because the lines below dereference the slot.
        ASSERT_TRUE(item);
        EXPECT_EQ(item->name, "Shell");
        EXPECT_EQ(item->Parent(), container);
        EXPECT_FALSE(item->ActiveSelf());
    }
}

TEST_F(PoolTest, FullPoolGrowsByItsStepAndHandsOutTheFourthCopy) {
    pool.amountToPool = 3;
    pool.Init();
    std::vector<GameObject*> taken;
    for (int i = 0; i < 3; ++i)
        taken.push_back(pool.GetPooledItem());
    // Three requests use up three copies without growth; the pool grows only when a request finds
    // no free copy.
    EXPECT_EQ(pool.pooledCount, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(taken[i], pool.pooledItems[i].Get()) << "copies are handed out in array order";

    // All three copies are active here, so the pool adds another amountToPool: 3 + 3 = 6. The
    // first new slot, index 3, is handed out and switched on, while 4 and 5 wait inactive.
    GameObject* fourth = pool.GetPooledItem();
    EXPECT_EQ(pool.pooledCount, 6);
    ASSERT_EQ(pool.pooledItems.size(), 6u);
    EXPECT_EQ(fourth, pool.pooledItems[3].Get());
    EXPECT_TRUE(fourth->ActiveSelf());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pool.pooledItems[i].Get(), taken[i]) << "existing copies keep their slots";
    EXPECT_FALSE(pool.pooledItems[4]->ActiveSelf());
    EXPECT_FALSE(pool.pooledItems[5]->ActiveSelf());
}

// Always the first free copy in array order, however the copies were freed: by the pool, by
// anyone switching one off, by a destroyed copy beside it, or by a copy's own hooks.
TEST_F(PoolTest, TheFirstFreeCopyIsHandedOutWhoeverFreedIt) {
    pool.amountToPool = 5;
    pool.Init();
    std::vector<GameObject*> taken;
    for (int i = 0; i < 5; ++i)
        taken.push_back(pool.GetPooledItem());
    taken[3]->SetActive(false);  // behind where the last search ended
    EXPECT_EQ(pool.GetPooledItem(), taken[3]);
    // Slot 1 is now free and slot 0 is about to hold a destroyed object. The search has to pass
    // over the dead slot and still reach slot 1.
    pool.ReturnPooledItem(taken[1]);
    engine::Destroy(taken[0]);
    EXPECT_EQ(pool.GetPooledItem(), taken[1]);
    // A copy whose waking switches off an earlier one: the next search still finds that one.
    struct SwitchOff : engine::Component {
        GameObject* other = nullptr;
        void OnEnable() override {
            // The pointer is assigned only after AddComponent returns, so an OnEnable run during
            // that call must cope with null.
            if (other != nullptr) other->SetActive(false);
        }
    };
    taken[4]->AddComponent<SwitchOff>()->other = taken[2];
    // Slot 4 is the only free copy at this point. Handing it out runs OnEnable, which frees slot
    // 2, so the search after it has to go back to a lower index.
    taken[4]->SetActive(false);
    EXPECT_EQ(pool.GetPooledItem(), taken[4]);
    EXPECT_EQ(pool.GetPooledItem(), taken[2]);
}

TEST_F(PoolTest, ReturnedCopyGoesBackUnderTheContainerAndIsReused) {
    pool.amountToPool = 2;
    pool.Init();
    GameObject* elsewhere = GameObject::Create("Battlefield");
    GameObject* copy = pool.GetPooledItem();
    // Moved away first, so that the parent check below proves the return itself puts the copy
    // back.
    copy->SetParent(elsewhere);

    pool.ReturnPooledItem(copy);
    EXPECT_EQ(copy->Parent(), container);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(pool.GetPooledItem(), copy);
    EXPECT_EQ(pool.pooledCount, 2);
}

TEST_F(PoolTest, WithoutPoolingEveryRequestIsNewAndEveryReturnDestroys) {
    // An amount of 0 turns pooling off: requests create objects under the container, and the
    // pool's list stays empty.
    pool.amountToPool = 0;
    pool.Init();
    EXPECT_EQ(pool.pooledCount, 0);
    GameObject* a = pool.GetPooledItem();
    GameObject* b = pool.GetPooledItem();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->Parent(), container);
    EXPECT_EQ(a->name, "Shell");

    // Taken before the return, since the raw pointer must not be used once the object is
    // destroyed; the reference then tests false.
    engine::Ref<GameObject> ref(a);
    pool.ReturnPooledItem(a);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(pool.pooledItems.empty());
}

TEST_F(PoolTest, CopyDestroyedElsewhereIsNeverHandedOut) {
    pool.amountToPool = 1;
    pool.Init();
    engine::Destroy(pool.pooledItems[0].Get());
    GameObject* copy = pool.GetPooledItem();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsAlive());
    // The dead slot still counts: one destroyed copy plus a growth step of 1 gives 2.
    EXPECT_EQ(pool.pooledCount, 2);
}

class DeepChildTest : public EngineTest {};

TEST_F(DeepChildTest, DirectChildWinsOverADeeperNamesakeAndSubtreesGoInOrder) {
    // root
    //   A
    //     Target (deep, first in document order)
    //   B
    //     C
    //       Only
    //   Target (direct, last)
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("A", root);
    GameObject* deepTarget = GameObject::Create("Target", a);
    GameObject* b = GameObject::Create("B", root);
    GameObject* c = GameObject::Create("C", b);
    GameObject* only = GameObject::Create("Only", c);
    GameObject* directTarget = GameObject::Create("Target", root);
    GameObject* inactive = GameObject::Create("Sleeping", c);
    inactive->SetActive(false);

    // The direct child is the last one under root, so a plain depth-first walk would meet
    // deepTarget first. Direct children have to be checked before descending.
    EXPECT_EQ(Extensions::FindDeepChild(root, "Target"), directTarget);
    EXPECT_EQ(Extensions::FindDeepChild(a, "Target"), deepTarget);
    EXPECT_EQ(Extensions::FindDeepChild(root, "Only"), only);
    // C is a grandchild of root, so the path is tried at deeper levels too, not just from the
    // starting object.
    EXPECT_EQ(Extensions::FindDeepChild(root, "C/Only"), only);
    EXPECT_EQ(Extensions::FindDeepChild(root, "Sleeping"), inactive);
    EXPECT_EQ(Extensions::FindDeepChild(root, "Missing"), nullptr);
    // The starting object is no candidate for its own search.
    EXPECT_EQ(Extensions::FindDeepChild(root, "root"), nullptr);
    EXPECT_EQ(Extensions::FindDeepChild(nullptr, "Target"), nullptr);
}

}  // namespace
