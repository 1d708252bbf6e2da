/*
 * Checks scene helpers that build objects from templates, empty a parent and wait in real time.
 * Objects are made directly under a fresh engine for each test, and Step advances frames by hand,
 * so both the end-of-frame cleanup and the length of a wait are under the test's control.
 */
#include "progress/UtilsScene.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace {

struct Host : engine::Component {};

struct Counter : engine::Component {
    static inline int awakened = 0;
    void Awake() override { ++awakened; }
};

class UtilsScene : public EngineTest {};

// done is held by reference, so the caller's flag must outlive the coroutine.
engine::Routine WaitThenMark(float delay, bool& done) {
    co_await Utils::WaitForRealTime(delay);
    done = true;
}

}  // namespace

TEST_F(UtilsScene, CreateInstanceKeepsPlacementAndSetsActivity) {
    engine::Templates::Register("Badge", [] {
        auto* root = engine::GameObject::Create("Badge");
        root->transform.localPosition = {2, 3, 0};
        root->AddComponent<Counter>();
        engine::GameObject::Create("Icon", root);
        return root;
    });
    auto* parent = engine::GameObject::Create("Panel");
    parent->transform.localPosition = {10, 0, 0};
    // The count is static and shared by every Counter, so it has to start from 0 here.
    Counter::awakened = 0;
    engine::LogCapture log;

    auto* shown = Utils::CreateInstance("Badge", parent, true);
    auto* hidden = Utils::CreateInstance("Badge", parent, false);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(shown->Parent(), parent);
    EXPECT_EQ(shown->name, "Badge");
    EXPECT_EQ(shown->transform.localPosition.x, 2.0f);
    EXPECT_EQ(shown->transform.localPosition.y, 3.0f);
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_NE(shown->Find("Icon"), nullptr);
    // Two wake-ups for two instances: the one created inactive was awakened as well.
    EXPECT_EQ(Counter::awakened, 2);
    EXPECT_EQ(parent->ChildCount(), 2);
    EXPECT_TRUE(log.Contains("Panel Badge"));

    // An unknown template gives null and leaves no empty child behind.
    EXPECT_EQ(Utils::CreateInstance("Missing", parent, true), nullptr);
    EXPECT_EQ(parent->ChildCount(), 2);
}

TEST_F(UtilsScene, ClearAllChildrenEmptiesTheListAtOnce) {
    auto* parent = engine::GameObject::Create("List");
    auto* first = engine::GameObject::Create("a", parent);
    engine::GameObject::Create("b", parent);
    engine::GameObject::Create("grandchild", first);
    // The reference tests false once its object is destroyed, even before the frame ends and the
    // memory is freed.
    engine::Ref<engine::GameObject> ref(first);

    Utils::ClearAllChildren(parent);
    EXPECT_EQ(parent->ChildCount(), 0);
    EXPECT_FALSE(ref);  // destroyed, freed at the end of the frame
    Step();
    EXPECT_EQ(engine::GameObject::FindActive("b"), nullptr);
    EXPECT_TRUE(parent->IsAlive());
    Utils::ClearAllChildren(nullptr);
}

TEST_F(UtilsScene, WaitForRealTimeRunsWhilePaused) {
    auto* host = engine::GameObject::Create("host")->AddComponent<Host>();
    // A scale of 0 stops game time, so the wait can finish only by counting real time: 3 x 0.5 s
    // falls short, and the fourth step reaches 2 s.
    engine::Time::timeScale = 0.0f;
    bool done = false;
    host->StartCoroutine(WaitThenMark(2.0f, done));
    Step(3, 0.5f);
    EXPECT_FALSE(done);  // 1.5 s of real time
    Step(1, 0.5f);
    EXPECT_TRUE(done);  // 2 s reached on this frame
}

TEST_F(UtilsScene, WaitForRealTimeOfZeroOrLessEndsAtOnce) {
    auto* host = engine::GameObject::Create("host")->AddComponent<Host>();
    for (float delay : {0.0f, -1.0f}) {
        bool done = false;
        host->StartCoroutine(WaitThenMark(delay, done));
        // No Step comes before this check, so the routine must have run to its end inside
        // StartCoroutine.
        EXPECT_TRUE(done) << delay;
    }
}
