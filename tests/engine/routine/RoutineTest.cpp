/*
 * Checks how coroutines hosted by a component start, wait, chain and end. Most tests start a
 * routine that writes to a vector before and after a wait, run frames of 1/60 s with Step, and
 * compare the vector with the frame number it recorded. The host owns the routine, so the tests
 * also deactivate, destroy or stop the host and check that nothing more is written. Vectors and
 * flags are passed by pointer or reference and have to outlive the routines that use them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {
class Host : public Component {};

// The wait is taken by value, so it lives in the coroutine frame until it is moved into co_await.
// The frame number in the second entry lets a test check exactly when the routine went on.
Routine Steps(std::vector<std::string>* out, Wait wait) {
    out->push_back("before");
    co_await std::move(wait);
    out->push_back("after@" + std::to_string(Time::frameCount));
}
}  // namespace

class RoutineTest : public EngineTest {
protected:
    std::vector<std::string> out;
    Host* host = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
};

TEST_F(RoutineTest, RunsSynchronouslyUpToItsFirstWait) {
    RoutineHandle h = host->StartCoroutine(Steps(&out, NextFrame()));
    EXPECT_EQ(out, (std::vector<std::string>{"before"}));
    EXPECT_TRUE(h.IsRunning());
    Step();
    EXPECT_EQ(out, (std::vector<std::string>{"before", "after@1"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, EachWaitEndsOnTheExpectedFrame) {
    struct Case {
        const char* what;
        Wait wait;
        int frames;  // the frame (counted from the start) on which the routine goes on
    };
    std::vector<Case> cases;
    cases.push_back({"next frame", NextFrame(), 1});
    cases.push_back({"zero seconds waits exactly one frame", WaitForSeconds(0.0f), 1});
    cases.push_back({"negative seconds too", WaitForSeconds(-3.0f), 1});
    cases.push_back({"one second at 60 frames per second", WaitForSeconds(1.0f), 60});
    cases.push_back({"half a second of real time", WaitForSecondsRealtime(0.5f), 30});
    cases.push_back({"end of the coming frame", WaitForEndOfFrame(), 1});
    // The reference is not const because the wait is moved out into the routine, so a case can be
    // run just once.
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetEngine();
        host = GameObject::Create("host")->AddComponent<Host>();
        out.clear();
        // Started between frames, as a test or the start-up code would.
        Step(5);
        long long startFrame = Time::frameCount;
        host->StartCoroutine(Steps(&out, std::move(c.wait)));
        // Stopping one frame short proves the wait does not end early: for one second, 59 frames
        // leave one entry and the 60th adds the second.
        Step(c.frames - 1);
        EXPECT_EQ(out.size(), 1u);
        Step();
        ASSERT_EQ(out.size(), 2u);
        long long expected = startFrame + c.frames;
        EXPECT_EQ(out.back(), "after@" + std::to_string(expected));
    }
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsButNotRealTimeOnes) {
    std::vector<std::string> real;
    host->StartCoroutine(Steps(&out, WaitForSeconds(0.5f)));
    host->StartCoroutine(Steps(&real, WaitForSecondsRealtime(0.5f)));
    Time::timeScale = 0.0f;
    // 120 frames are 2 s of real time, well past the 0.5 s wait, while game time stands still. The
    // scaled wait then still needs its full 30 frames.
    Step(120);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(real.size(), 2u);
    Time::timeScale = 1.0f;
    Step(30);
    EXPECT_EQ(out.size(), 2u);
}

TEST_F(RoutineTest, PredicateWaitsAreCheckedAtOnceAndThenEveryFrame) {
    int counter = 0;
    bool flag = true;
    host->StartCoroutine(Steps(&out, WaitUntil([&] { return flag; })));
    EXPECT_EQ(out.size(), 2u);  // already true: no wait at all
    out.clear();
    flag = false;
    // This routine starts with the flag false, so the check at the start fails and it has to wait.
    // The flag turns true before the fourth step, hence "after@4" below.
    host->StartCoroutine(Steps(&out, WaitUntil([&] {
        ++counter;
        return flag;
    })));
    Step(3);
    EXPECT_EQ(counter, 4);  // once at the start, once a frame
    flag = true;
    Step();
    EXPECT_EQ(out.back(), "after@4");
    out.clear();
    // WaitWhile is the reverse of WaitUntil: the flag is still true here, so this routine waits
    // until it turns false.
    host->StartCoroutine(Steps(&out, WaitWhile([&] { return flag; })));
    Step(2);
    EXPECT_EQ(out.size(), 1u);
    flag = false;
    Step();
    EXPECT_EQ(out.size(), 2u);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineRunsItInlineAndGoesOnWhenItEnds) {
    auto child = [](std::vector<std::string>* o) -> Routine {
        o->push_back("child starts");
        co_await WaitForSeconds(0.1f);
        o->push_back("child ends");
    };
    // A lambda's captures stay in the lambda object and are not copied into the coroutine frame,
    // so `parent` and the `child` it refers to must live as long as the routine. Both are locals
    // that last to the end of the test.
    auto parent = [&](std::vector<std::string>* o) -> Routine {
        o->push_back("parent starts");
        co_await child(o);
        o->push_back("parent goes on@" + std::to_string(Time::frameCount));
        co_await child(o);  // a second child, to check the chain is rebuilt
        o->push_back("parent ends");
    };
    RoutineHandle h = host->StartCoroutine(parent(&out));
    EXPECT_EQ(out, (std::vector<std::string>{"parent starts", "child starts"}));
    // 0.1 s is 6 frames. The child's end and the parent's next line fall on the same frame, and so
    // does the start of the second child, which therefore ends after 6 more frames.
    Step(6);
    EXPECT_EQ(out[2], "child ends");
    EXPECT_EQ(out[3], "parent goes on@6");
    Step(6);
    EXPECT_EQ(out.back(), "parent ends");
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, HostDeactivationOrDestructionEndsRoutinesForGood) {
    struct Case {
        const char* what;
        void (*kill)(Host*);
    };
    // The lambdas capture nothing, which is what lets them convert to plain function pointers.
    const Case cases[] = {
        {"deactivated", [](Host* h) { h->GetGameObject()->SetActive(false); }},
        {"parent deactivated", [](Host* h) { h->GetGameObject()->Parent()->SetActive(false); }},
        {"object destroyed", [](Host* h) { Destroy(h->GetGameObject()); }},
        {"component destroyed", [](Host* h) { Destroy(h); }},
        {"stopped all", [](Host* h) { h->StopAllCoroutines(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetEngine();
        GameObject* parent = GameObject::Create("parent");
        host = GameObject::Create("host", parent)->AddComponent<Host>();
        out.clear();
        RoutineHandle h = host->StartCoroutine(Steps(&out, NextFrame()));
        c.kill(host);
        EXPECT_FALSE(h.IsRunning());
        // Hosts that survived are switched on again to show that an ended routine is not merely
        // paused: three more frames must add nothing after "before". Destroyed hosts skip this.
        if (host->IsAlive()) {
            parent->SetActive(true);
            host->GetGameObject()->SetActive(true);
        }
        Step(3);
        EXPECT_EQ(out, (std::vector<std::string>{"before"}));
    }
}

TEST_F(RoutineTest, StopCoroutineStopsOnlyThatRoutineOfThatHost) {
    std::vector<std::string> other;
    Host* second = GameObject::Create("second")->AddComponent<Host>();
    RoutineHandle a = host->StartCoroutine(Steps(&out, NextFrame()));
    RoutineHandle b = second->StartCoroutine(Steps(&other, NextFrame()));
    // A handle stops a routine only through the host that started it, and an empty handle is
    // ignored, so `a` must still be running after both calls.
    second->StopCoroutine(a);  // not its routine
    host->StopCoroutine(RoutineHandle{});
    EXPECT_TRUE(a.IsRunning());
    host->StopCoroutine(a);
    host->StopCoroutine(a);  // already stopped
    Step();
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(other.size(), 2u);
    EXPECT_FALSE(b.IsRunning());
}

TEST_F(RoutineTest, ARoutineMayStopItselfOrDeactivateItsHost) {
    auto selfStopping = [](Host* h, std::vector<std::string>* o) -> Routine {
        co_await NextFrame();
        o->push_back("deactivating");
        // Deactivating the host ends the routine but cannot cut it off in the middle of its own
        // code, so the next line still runs; the co_await after it is where it stops for good.
        h->GetGameObject()->SetActive(false);
        o->push_back("runs to its next wait");
        co_await NextFrame();
        o->push_back("never");
    };
    host->StartCoroutine(selfStopping(host, &out));
    Step(3);
    EXPECT_EQ(out, (std::vector<std::string>{"deactivating", "runs to its next wait"}));
}

TEST_F(RoutineTest, StartingOnAnInactiveOrDestroyedHostLogsAndRunsNothing) {
    LogCapture log;
    host->GetGameObject()->SetActive(false);
    // The vector stays empty, without even "before", so calling Steps does not run its body;
    // StartCoroutine does that, and here it refuses. Each refusal logs one error, which gives the
    // 2 below.
    EXPECT_FALSE(host->StartCoroutine(Steps(&out, NextFrame())));
    Host* doomed = GameObject::Create("doomed")->AddComponent<Host>();
    Destroy(doomed->GetGameObject());
    EXPECT_FALSE(doomed->StartCoroutine(Steps(&out, NextFrame())));
    Step();
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(log.Errors(), 2);
    EXPECT_EQ(Routines::RunningCount(), 0);
}

TEST_F(RoutineTest, EndOfFrameWaitsComeAfterLateUpdateAndALoopWaitsOncePerFrame) {
    std::vector<std::string> order;
    struct Late : Component {
        std::vector<std::string>* order = nullptr;
        void LateUpdate() override { order->push_back("late@" + std::to_string(Time::frameCount)); }
    };
    GameObject::Create("late")->AddComponent<Late>()->order = &order;
    auto loop = [](std::vector<std::string>* o) -> Routine {
        for (int i = 0; i < 2; ++i) {
            // The second wait begins during the end-of-frame pass of frame 1 and must not be met
            // by that same pass, or "end@2" would read "end@1".
            co_await WaitForEndOfFrame();
            o->push_back("end@" + std::to_string(Time::frameCount));
        }
    };
    host->StartCoroutine(loop(&order));
    Step(3);
    EXPECT_EQ(order, (std::vector<std::string>{"late@1", "end@1", "late@2", "end@2", "late@3"}));
}

TEST_F(RoutineTest, AwaitingASceneLoadGoesOnWhenItIsDone) {
    SceneManager::Register("Next", [] {});
    auto load = [](std::vector<std::string>* o) -> Routine {
        auto op = SceneManager::LoadSceneAsync("Next");
        co_await op;
        o->push_back("loaded " + SceneManager::ActiveSceneName());
    };
    GameObject* keeper = host->GetGameObject();
    // Without this the host would go with the old scene, and the routine waiting for the load
    // would end with it.
    DontDestroyOnLoad(keeper);
    host->StartCoroutine(load(&out));
    Step(SceneManager::kLoadFrames);
    EXPECT_TRUE(out.empty());
    Step(2);
    EXPECT_EQ(out, (std::vector<std::string>{"loaded Next"}));
}

TEST_F(RoutineTest, ManyRoutinesStartedFromRoutinesAllFinish) {
    int finished = 0;
    auto leaf = [](int* done) -> Routine {
        co_await NextFrame();
        ++*done;
    };
    auto spawner = [&](Host* h) -> Routine {
        for (int i = 0; i < 50; ++i) {
            // Starts a routine while another is being run, so the set of routines changes during
            // the frame. The last of the 50 leaves starts on frame 49 and ends on frame 50, as
            // does the spawner, so 60 steps are enough.
            h->StartCoroutine(leaf(&finished));
            co_await NextFrame();
        }
    };
    host->StartCoroutine(spawner(host));
    Step(60);
    EXPECT_EQ(finished, 50);
    EXPECT_EQ(Routines::RunningCount(), 0);
}
