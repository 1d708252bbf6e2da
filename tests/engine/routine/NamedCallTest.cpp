/*
 * Checks calls that a component registers under a name and later asks for by that name. Awake on
 * the test host ties each name to a counter, the tests ask for calls through Invoke or
 * InvokeRepeating, and Step runs frames of 1/60 s so that the counters show what fired. Two hosts
 * with the same names show that a call belongs to the host that asked for it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/routine/NamedCalls.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {
// A host that counts calls of its named methods.
class Caller : public Component {
public:
    int a = 0;
    int b = 0;

protected:
    void Awake() override {
        RegisterInvokable("A", [this] { ++a; });
        RegisterInvokable("B", [this] { ++b; });
    }
};
}  // namespace

class NamedCallTest : public EngineTest {
protected:
    Caller* first = nullptr;
    Caller* second = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        first = GameObject::Create("first")->AddComponent<Caller>();
        second = GameObject::Create("second")->AddComponent<Caller>();
    }
};

TEST_F(NamedCallTest, DelayZeroFiresOnTheNextFrameAndRepeatingKeepsItsPeriod) {
    first->Invoke("A", 0.0f);
    EXPECT_EQ(first->a, 0);
    EXPECT_TRUE(first->IsInvoking("A"));
    Step();
    EXPECT_EQ(first->a, 1);
    EXPECT_FALSE(first->IsInvoking("A"));
    // First at 1 s, then every 0.25 s; cancelled at 8 s: 1, 1.25, ... 7.75 and 8.
    first->InvokeRepeating("B", 1.0f, 0.25f);
    Step(8 * 60);
    first->CancelInvoke("B");
    Step(60);
    // From 1 s to 8 s there are 7 / 0.25 = 28 periods, and the first call makes 29; the 60 frames
    // after the cancel add none.
    EXPECT_EQ(first->b, 29);
}

TEST_F(NamedCallTest, CancelInvokeByNameRemovesEveryRegistrationOnThatHostOnly) {
    first->InvokeRepeating("A", 0.5f, 0.5f);
    first->Invoke("A", 0.2f);
    first->InvokeRepeating("B", 0.5f, 0.5f);
    second->InvokeRepeating("A", 0.5f, 0.5f);
    // Both registrations of A must go: the one-shot left alone would fire at 0.2 s and make the
    // count 1.
    first->CancelInvoke("A");
    EXPECT_FALSE(first->IsInvoking("A"));
    EXPECT_TRUE(first->IsInvoking("B"));
    EXPECT_TRUE(second->IsInvoking("A"));
    Step(60);
    EXPECT_EQ(first->a, 0);
    EXPECT_EQ(first->b, 2);
    EXPECT_EQ(second->a, 2);
    second->CancelInvoke();
    EXPECT_FALSE(second->IsInvoking());
    EXPECT_TRUE(first->IsInvoking());
}

TEST_F(NamedCallTest, TimeScaleZeroFreezesCallsAndADestroyedHostsCallsAreGone) {
    first->InvokeRepeating("A", 0.0f, 0.5f);
    second->Invoke("A", 0.1f);
    Step();
    EXPECT_EQ(first->a, 1);
    Time::timeScale = 0.0f;
    Step(120);
    EXPECT_EQ(first->a, 1);
    Time::timeScale = 1.0f;
    Destroy(second->GetGameObject());
    // Frame 1 plus these 30 reach the repeat due 0.5 s after the first call; the 120 frozen frames
    // add nothing to game time.
    Step(30);
    EXPECT_EQ(first->a, 2);
    EXPECT_EQ(NamedCalls::PendingCount(), 1);
}

TEST_F(NamedCallTest, ACallMayCancelItselfAndUnknownNamesLog) {
    LogCapture log;
    // The callback removes its own registration while it is being run, so the repeat due 0.1 s
    // later never comes.
    first->RegisterInvokable("Once", [this] {
        ++first->a;
        first->CancelInvoke("Once");
    });
    first->InvokeRepeating("Once", 0.0f, 0.1f);
    Step(30);
    EXPECT_EQ(first->a, 1);
    first->Invoke("Missing", 0.0f);
    EXPECT_TRUE(log.Contains(LogType::Error, "Missing"));
    EXPECT_FALSE(first->IsInvoking("Missing"));
}
