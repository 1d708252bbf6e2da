/*
 * Checks timers, easing curves and tweens, which run callbacks as frames pass. Step advances
 * frames of 1/60 s, and the callbacks write to locals that the tests compare with the expected
 * count or value. Timers and tweens follow game time unless told to use real time, may be bound to
 * an owner whose destruction ends them, and return handles that can stop them early.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routine/Timers.h"
#include "engine/routine/Tweens.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {
class Plain : public Component {};
}  // namespace

class TimerTest : public EngineTest {};

TEST_F(TimerTest, OneShotAndLoopingTimersFireOnGameOrRealTime) {
    int oneShot = 0, looped = 0, real = 0;
    Timers::Register(0.5f, [&] { ++oneShot; });
    Timers::Register(
        0.25f, [&] { ++looped; }, true);
    // The two flags are looping, then real time: this timer fires once and ignores the time scale.
    Timers::Register(
        0.5f, [&] { ++real; }, false, true);
    Step(29);
    EXPECT_EQ(oneShot, 0);
    Step();
    EXPECT_EQ(oneShot, 1);
    // The looping timer has fired at 0.25 s and 0.5 s. The 60 frozen frames add none, and the last
    // second adds 4, which makes 6.
    EXPECT_EQ(looped, 2);
    Time::timeScale = 0.0f;
    Step(60);
    EXPECT_EQ(looped, 2);  // frozen with game time
    EXPECT_EQ(real, 1);    // real time goes on
    Time::timeScale = 1.0f;
    Step(60);
    EXPECT_EQ(oneShot, 1);
    EXPECT_EQ(looped, 6);
}

TEST_F(TimerTest, ATimerWhoseOwnerDiedNeverFires) {
    int fired = 0;
    GameObject* owner = GameObject::Create("owner");
    TimerHandle h = Timers::Register(
        0.1f, [&] { ++fired; }, false, false, owner);
    Component* host = owner->AddComponent<Plain>();
    // The owner may be an object or one of its components; destroying the object takes the
    // component along, so both timers must stay silent.
    Timers::Register(
        0.1f, [&] { ++fired; }, true, false, host);
    Destroy(owner);
    EXPECT_FALSE(h.IsActive());
    Step(60);
    EXPECT_EQ(fired, 0);
}

TEST_F(TimerTest, CancellingIsSafeBeforeDuringAndAfter) {
    int fired = 0;
    TimerHandle finished = Timers::Register(0.0f, [&] { ++fired; });
    Step();
    EXPECT_EQ(fired, 1);
    finished.Cancel();  // finished: nothing happens
    TimerHandle{}.Cancel();
    // Declared before it is assigned so that the callback can capture it by reference and find the
    // finished handle when it runs.
    TimerHandle self;
    self = Timers::Register(
        0.1f,
        [&] {
            ++fired;
            self.Cancel();
        },
        true);
    TimerHandle cancelled = Timers::Register(0.1f, [&] { fired += 100; });
    cancelled.Cancel();
    Step(60);
    // One call came from the first timer and one from the timer that cancelled itself; the
    // cancelled one would have added 100.
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(Timers::ActiveCount(), 0);
}

TEST(Ease, CurvesStartAtZeroEndAtOneAndPassTheirMidpoint) {
    struct Case {
        Ease ease;
        float atQuarter;
        float atHalf;
    };
    // The quarter values tell the curves apart: InOutQuart gives 8 * 0.25^4 = 0.03125 and OutQuad
    // gives 1 - 0.75^2 = 0.4375. The pure In and Out curves do not pass through 0.5 at half time.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f},        {Ease::InOutSine, 0.1464466f, 0.5f},
        {Ease::InOutQuart, 0.03125f, 0.5f}, {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},    {Ease::InOutCubic, 0.0625f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.atQuarter, 1e-5f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-5f);
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 2.0f), 1.0f);  // clamped
        EXPECT_FLOAT_EQ(EaseValue(c.ease, -1.0f), 0.0f);
    }
}

class TweenTest : public EngineTest {};

TEST_F(TweenTest, TweensReachTheirEndExactlyAndCompleteOnce) {
    float value = 0.0f;
    int completed = 0;
    Tweens::To(
        2.0f, 4.0f, 1.0f, [&](float v) { value = v; }, Ease::Linear, nullptr, false, [&] { ++completed; });
    Step(30);
    EXPECT_NEAR(value, 3.0f, 1e-4f);
    Step(30);
    // Compared exactly, unlike the midpoint: the last update must give the end value itself, free
    // of rounding from summed frame times.
    EXPECT_EQ(value, 4.0f);
    Step(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DurationZeroAppliesAtOnce) {
    float value = 0.0f;
    int completed = 0;
    TweenHandle h = Tweens::To(
        0.0f, 7.0f, 0.0f, [&](float v) { value = v; }, Ease::InOutQuart, nullptr, false,
        [&] { ++completed; });
    // No Step has run, so both callbacks were called inside To, and the handle it returned was
    // already finished.
    EXPECT_EQ(value, 7.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, GameTimeTweensFreezeAtTimeScaleZeroAndRealTimeOnesGoOn) {
    float game = 0.0f, real = 0.0f;
    Tweens::To(0.0f, 1.0f, 1.0f, [&](float v) { game = v; });
    Tweens::To(
        0.0f, 1.0f, 1.0f, [&](float v) { real = v; }, Ease::Linear, nullptr, true);
    Step(15);
    float frozen = game;
    Time::timeScale = 0.0f;
    Step(60);
    EXPECT_EQ(game, frozen);
    EXPECT_EQ(real, 1.0f);
}

TEST_F(TweenTest, OwnerBoundTransformTweensDieWithTheirObjectAndKillStops) {
    GameObject* corpse = GameObject::Create("corpse");
    corpse->transform.localPosition = {1.0f, 5.0f, 0.0f};
    TweenHandle slide = Tweens::LocalMoveX(corpse, 3.0f, 1.0f, Ease::InOutSine);
    Step(30);
    // InOutSine is at 0.5 at half time, so x is halfway from 1 to 3; y must keep its own value.
    EXPECT_NEAR(corpse->transform.localPosition.x, 2.0f, 1e-3f);
    EXPECT_EQ(corpse->transform.localPosition.y, 5.0f);
    Destroy(corpse);
    EXPECT_FALSE(slide.IsActive());
    Step(60);  // under ASan, a tween writing to the freed object would show here

    float value = 0.0f;
    TweenHandle h = Tweens::To(0.0f, 10.0f, 1.0f, [&](float v) { value = v; });
    Step(6);
    h.Kill();
    float stopped = value;
    Step(60);
    EXPECT_EQ(value, stopped);
    TweenHandle k = Tweens::To(0.0f, 10.0f, 1.0f, [&](float v) { value = v; });
    // Kill(true) jumps to the end value before it returns, while the plain Kill above leaves the
    // value where the last frame put it.
    k.Kill(true);
    EXPECT_EQ(value, 10.0f);
}
