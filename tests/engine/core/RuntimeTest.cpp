/*
 * Checks the frame loop: the clocks it advances, the order of its stages, which components get the
 * per-frame hooks, and when Run returns. Frames are driven by Step with a fixed delta or by
 * Runtime::Run, so the expected times and counts can be worked out by hand. Time, Application and
 * Runtime are used through static members, so their state is shared by whatever runs between two
 * resets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/routine/Timers.h"
#include "support/EngineTest.h"

using namespace engine;

class RuntimeTest : public EngineTest {};

TEST_F(RuntimeTest, TimeAdvancesScaledAndUnscaledClocks) {
    Step(60);
    EXPECT_EQ(Time::frameCount, 60);
    EXPECT_NEAR(Time::time, 1.0, 1e-5);
    Time::timeScale = 0.5f;
    // 60 frames at half speed add 0.5 s to the scaled clock, from 1.0 to 1.5, and a full second to
    // the unscaled one.
    Step(60);
    EXPECT_NEAR(Time::time, 1.5, 1e-5);
    EXPECT_NEAR(Time::unscaledTime, 2.0, 1e-5);
    EXPECT_NEAR(Time::realtimeSinceStartup, 2.0, 1e-5);
    EXPECT_FLOAT_EQ(Time::deltaTime, kFrame * 0.5f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, kFrame);
    Step(1, -1.0f);  // a bad delta counts as 0
    EXPECT_NEAR(Time::unscaledTime, 2.0, 1e-5);
}

TEST_F(RuntimeTest, PerFrameHooksRunAtTimeScaleZeroWithZeroDelta) {
    struct Counter : Component {
        std::vector<float> deltas;
        void Update() override { deltas.push_back(Time::deltaTime); }
    };
    Counter* c = GameObject::Create("c")->AddComponent<Counter>();
    Time::timeScale = 0.0f;
    Step(3);
    EXPECT_EQ(c->deltas, (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Time::time, 0.0);
}

TEST_F(RuntimeTest, OneFrameRunsItsStagesInOrder) {
    std::vector<std::string> order;
    struct Hooks : Component {
        std::vector<std::string>* order = nullptr;
        void Start() override { order->push_back("start"); }
        void Update() override { order->push_back("update"); }
        void LateUpdate() override { order->push_back("late"); }
    };
    auto input = Runtime::FrameStarted().Add([&] { order.push_back("input"); });
    auto render = Runtime::Rendering().Add([&] { order.push_back("render"); });
    GameObject::Create("h")->AddComponent<Hooks>()->order = &order;
    // A delay of 0 is due in the same frame: the timer fires after Update and before LateUpdate.
    Timers::Register(0.0f, [&] { order.push_back("timer"); });
    Step();
    // Both handlers refer to a local variable of this test, so they have to be gone before it
    // ends.
    Runtime::FrameStarted().Remove(input);
    Runtime::Rendering().Remove(render);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "start", "update", "timer", "late", "render"}));
}

// Whichever class in the chain declares a hook, and however it declares it, the hook runs, in
// creation order, also for components made after others died.
TEST_F(RuntimeTest, UpdateHooksRunWhereverTheClassChainDeclaresThem) {
    // Static because member functions of a local class cannot use the automatic variables of the
    // function around them. It outlives the test body, hence the clear.
    static std::vector<std::string> order;
    order.clear();
    struct Plain : Component {};
    struct Base : Component {
        std::string name;
        void Update() override { order.push_back(name + ".update"); }
    };
    struct Derived : Base {};  // inherits Base's hook
    class Hidden : public Component {
    public:
        std::string name;

    protected:
        void LateUpdate() override { order.push_back(name + ".late"); }
    };
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Plain>();
    o->AddComponent<Base>()->name = "base";
    Plain* doomed = o->AddComponent<Plain>();
    o->AddComponent<Derived>()->name = "derived";
    o->AddComponent<Hidden>()->name = "hidden";
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"base.update", "derived.update", "hidden.late"}));
    // This component sits between base and derived, so its removal opens a gap among the others.
    // The order afterwards must still be base, derived, later.
    engine::Destroy(doomed, 0.0f);
    Step();
    o->AddComponent<Base>()->name = "later";
    order.clear();
    Step();
    EXPECT_EQ(order,
              (std::vector<std::string>{"base.update", "derived.update", "later.update", "hidden.late"}));
}

TEST_F(RuntimeTest, RunStopsAfterTheFrameCountOrOnQuit) {
    EXPECT_EQ(Runtime::Run({kFrame, 5}), 5);
    struct Quitter : Component {
        void Update() override {
            if (Time::frameCount == 8) Application::Quit();
        }
    };
    GameObject::Create("q")->AddComponent<Quitter>();
    // Five frames have already run, so this call runs frames 6, 7 and 8 and returns 3: the frame
    // that calls Quit is counted. With -1 there is no frame limit, and Quit is what ends the loop.
    EXPECT_EQ(Runtime::Run({kFrame, -1}), 3);
    EXPECT_EQ(Time::frameCount, 8);
}

TEST_F(RuntimeTest, ApplicationSettingsAreKeptAndResetByTheFixture) {
    EXPECT_EQ(Application::targetFrameRate, -1);
    Application::targetFrameRate = 60;
    Application::sleepTimeout = SleepTimeout::NeverSleep;
    Runtime::Reset();
    EXPECT_EQ(Application::targetFrameRate, -1);
    EXPECT_EQ(Application::sleepTimeout, SleepTimeout::SystemSetting);
}
