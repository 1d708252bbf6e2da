/*
 * Plays the shared chain and checks what an Armature shows and reports: quad corners, colours,
 * draw order, bone angles, events and playback position. Play or PlayFromProgress picks an
 * animation, and Update, Advance or Pose then moves or rebuilds it. Tests of the picture use
 * Update or Pose before they read DrawList or BoneWorld, while tests of timing and events use
 * Advance. An EventLog turns events into lines of text, and it is attached before Play so that
 * Start is caught too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/log/Log.h"
#include "support/EngineTest.h"
#include "tests/engine/anim/ArmatureFixture.h"

using engine::Vector2;
using engine::anim::AnimationEvent;
using engine::anim::AnimationEventType;
using engine::anim::Armature;
using engine::anim::Color;
using engine::anim::Curve;
using engine::anim::CurveType;
using engine::anim::DrawQuad;

namespace {

// Expected corners are written with six decimals, so their rounding error of at most 0.0000005 is
// well below this. Angles in degrees are compared with a wider 0.001.
constexpr float kTolerance = 1e-5f;

void ExpectCorner(const DrawQuad& quad, int corner, float x, float y) {
    EXPECT_NEAR(quad.corners[corner].x, x, kTolerance) << "corner " << corner;
    EXPECT_NEAR(quad.corners[corner].y, y, kTolerance) << "corner " << corner;
}

void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, kTolerance);
    EXPECT_NEAR(actual.g, expected.g, kTolerance);
    EXPECT_NEAR(actual.b, expected.b, kTolerance);
    EXPECT_NEAR(actual.a, expected.a, kTolerance);
}

// World rotation of a bone in degrees, from its matrix.
float BoneDegrees(const Armature& armature, int bone) {
    const engine::anim::Affine2& m = armature.BoneWorld(bone);
    // atan2 covers one turn from -180 to 180, so expected angles have to be written in that range:
    // 270 degrees would come back as -90.
    return std::atan2(m.b, m.a) * 180.0f / 3.14159265f;
}

// Records the events of an armature as "Start", "Frame:Shot", "LoopComplete", "Complete".
class EventLog {
public:
    // The handler keeps a pointer to this log and is never removed, so the log must stay at one
    // address and the armature must raise no events once it is gone. Tests declare the log after
    // the armature and drive both in the same scope.
    explicit EventLog(Armature& armature) {
        armature.Events().Add([this](const AnimationEvent& e) {
            switch (e.type) {
                case AnimationEventType::Start:
                    lines.push_back("Start");
                    break;
                case AnimationEventType::Frame:
                    // Copies the name into the line, so that the log does not depend on the event
                    // after the handler returns.
                    lines.push_back("Frame:" + std::string(e.name));
                    break;
                case AnimationEventType::LoopComplete:
                    lines.push_back("LoopComplete");
                    break;
                case AnimationEventType::Complete:
                    lines.push_back("Complete");
                    break;
            }
        });
    }
    std::vector<std::string> lines;
};

}  // namespace

class ArmatureTest : public EngineTest {};

TEST_F(ArmatureTest, BoneChainPlacesTheAttachmentWhereItsTransformsSay) {
    Armature armature(testing_anim::ReadChain());
    ASSERT_TRUE(armature.Play("Swing"));
    // A quarter through: root moved 0.25 right, upper turned from 90 to 67.5 degrees, lower
    // stretched 1.5 times along x.
    armature.Update(0.25f);
    const std::vector<DrawQuad>& quads = armature.DrawList();
    ASSERT_EQ(quads.size(), 2u);
    const DrawQuad& hand = quads[0];
    EXPECT_EQ(hand.attachment->name, "closed");
    EXPECT_EQ(hand.attachment->imagePath, "art/test/hand.png");
    // The root is at 0.25, so upper sits at (1.25, 0), and 0.5 along its 67.5 degrees lower sits
    // at (1.441342, 0.461940). The hand's pivot is at its left edge, halfway up, so corner 0 is
    // (0, -0.05) before turning. Turned, it adds (0.046194, -0.019134), which gives the expected
    // point.
    ExpectCorner(hand, 0, 1.487536f, 0.442806f);
    // Corner 1 lies 0.3 from corner 0 along the turned x axis: the width of 0.2 times the stretch
    // of 1.5. The corners go round the quad, so 2 is above 1 and 3 is above 0.
    ExpectCorner(hand, 1, 1.602341f, 0.719969f);
    ExpectCorner(hand, 2, 1.509953f, 0.758238f);
    ExpectCorner(hand, 3, 1.395148f, 0.481074f);
    // The colour key goes from (1, 1, 1, 1) to (1, 0, 0, 0) over one second, so a quarter of the
    // way leaves 0.75 in the last three channels.
    ExpectColor(hand.color, {1.0f, 0.75f, 0.75f, 0.75f});

    const DrawQuad& flag = quads[1];
    // The flag is one unit square with no pivot in the file, and it is centred on its bone: from
    // -0.5 to 0.5, moved right by the root's 0.25.
    ExpectCorner(flag, 0, -0.25f, -0.5f);
    ExpectCorner(flag, 2, 0.75f, 0.5f);
    ExpectColor(flag.color, {1.0f, 0.0f, 0.0f, 128.0f / 255.0f});

    // A root matrix places the whole armature.
    armature.Pose(engine::anim::Affine2::FromTransform(10.0f, 20.0f, 0.0f, -1.0f, 1.0f));
    // The root matrix has x scale -1, so the x found above is mirrored before 10 is added, while y
    // is only moved by 20. The pose stays at a quarter of a second, since Pose takes no time step.
    ExpectCorner(armature.DrawList()[0], 0, 10.0f - 1.487536f, 20.0f + 0.442806f);
}

TEST_F(ArmatureTest, SlotKeysSwapAttachmentsHideSlotsAndReorder) {
    Armature armature(testing_anim::ReadChain());
    armature.Play("Swing");
    // Half a second is exactly the time of the draw-order key and of the key for the open hand, so
    // a key applies as soon as its time is reached.
    armature.Update(0.5f);
    ASSERT_EQ(armature.DrawList().size(), 2u);
    EXPECT_EQ(armature.DrawList()[0].slot, 1) << "the draw-order key puts the flag behind";
    EXPECT_EQ(armature.DrawList()[1].attachment->name, "open");
    EXPECT_EQ(armature.DrawList()[1].attachment->regionWidth, 30);
    // At 0.75 the colour track still leaves the hand an alpha of 0.25, so it disappears because of
    // the null key and not because it is transparent.
    armature.Update(0.25f);
    ASSERT_EQ(armature.DrawList().size(), 1u) << "a null attachment key hides the hand";
    EXPECT_EQ(armature.DrawList()[0].slot, 1);
    // Stopping returns to the set-up pose.
    armature.Stop();
    // The draw list is rebuilt by posing, so the return to the set-up pose is read after this
    // call.
    armature.Pose();
    ASSERT_EQ(armature.DrawList().size(), 2u);
    EXPECT_EQ(armature.DrawList()[0].attachment->name, "closed");
}

TEST_F(ArmatureTest, BezierAndSteppedCurves) {
    Curve ease{CurveType::Bezier, 0.5f, 0.0f, 1.0f, 1.0f};
    // At s = 0.5 the curve is at x = 0.6875, y = 0.5.
    EXPECT_NEAR(ease.Apply(0.6875f), 0.5f, kTolerance);
    EXPECT_EQ(ease.Apply(0.0f), 0.0f);
    EXPECT_EQ(ease.Apply(1.0f), 1.0f);
    // With control points at one and two thirds of the diagonal, x and y are the same function of
    // the curve parameter. The result must therefore equal the input, which tests the solving for
    // x by itself.
    Curve diagonal{CurveType::Bezier, 1.0f / 3.0f, 1.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f};
    for (float t : {0.1f, 0.37f, 0.8f})
        EXPECT_NEAR(diagonal.Apply(t), t, kTolerance);

    Armature armature(testing_anim::ReadChain());
    ASSERT_TRUE(armature.Play("Eased"));
    EXPECT_FLOAT_EQ(armature.Data().GetAnimation("Eased")->duration, 2.0f) << "the last key sets it";
    struct Case {
        float time;
        float degrees;
    };
    // Set-up rotation 90 plus the key: eased 0 to 100 over the first second, then stepped
    // (190 degrees read back as -170).
    const Case cases[] = {{0.6875f, 140.0f}, {1.0f, -170.0f}, {1.99f, -170.0f}};
    for (const Case& c : cases) {
        // Progress is a fraction of the duration, so the time in seconds is divided by the two
        // seconds the animation lasts.
        armature.PlayFromProgress("Eased", c.time / 2.0f);
        armature.Pose();
        EXPECT_NEAR(BoneDegrees(armature, 1), c.degrees, 1e-3f) << "at " << c.time << " s";
    }
    armature.PlayFromProgress("Eased", 1.0f, 1);
    armature.Pose();
    EXPECT_NEAR(BoneDegrees(armature, 1), -70.0f, 1e-3f) << "290 degrees at the end";
}

TEST_F(ArmatureTest, EventsFireOnceEachWhateverTheStep) {
    // Eject lies on the end of the pass and comes before LoopComplete, and Aim at time 0 comes
    // after it as part of the next pass. The last pass ends with Complete in place of
    // LoopComplete.
    const std::vector<std::string> twoPasses = {"Start",       "Frame:Aim",    "Frame:Shot",
                                                "Frame:Eject", "LoopComplete", "Frame:Aim",
                                                "Frame:Shot",  "Frame:Eject",  "Complete"};
    struct Case {
        const char* name;
        std::vector<float> steps;
    };
    // Every list of steps adds up to more than the two seconds of the two passes: 2.5, 3, 50 and
    // 6.3. The surplus must not raise anything after Complete, and a zero step must not repeat
    // Aim.
    const Case cases[] = {
        {"frames of 1/60 s", std::vector<float>(150, 1.0f / 60.0f)},
        {"steps landing on every key", std::vector<float>(12, 0.25f)},
        {"one huge step", {50.0f}},
        {"a zero step first", {0.0f, 0.3f, 0.0f, 1.0f, 5.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Armature armature(testing_anim::ReadChain());
        EventLog log(armature);
        ASSERT_TRUE(armature.Play("Fire", 2));
        for (float step : c.steps)
            armature.Advance(step);
        EXPECT_EQ(log.lines, twoPasses);
        EXPECT_TRUE(armature.IsComplete());
        EXPECT_FLOAT_EQ(armature.Progress(), 1.0f);
    }

    // Looping forever: each pass crossed in one step raises its events and its loop end.
    Armature looping(testing_anim::ReadChain());
    EventLog log(looping);
    looping.Play("Fire", 0);
    looping.Advance(2.5f);
    // 2.5 seconds of a one-second animation are two whole passes and half of a third, which gets
    // past Aim at 0 and Shot at 0.25 but not to Eject.
    const std::vector<std::string> expected = {"Start",        "Frame:Aim", "Frame:Shot", "Frame:Eject",
                                               "LoopComplete", "Frame:Aim", "Frame:Shot", "Frame:Eject",
                                               "LoopComplete", "Frame:Aim", "Frame:Shot"};
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(looping.CompletedPasses(), 2);
    EXPECT_NEAR(looping.CurrentTime(), 0.5f, kTolerance);

    // A step of thousands of passes raises the first thousand and skips the rest, keeping the count.
    log.lines.clear();
    looping.Play("Fire", 0);
    looping.Advance(2000.5f);
    // The cap applies to the events, so a huge step cannot call handlers without bound, while the
    // pass count and the time still come from the full step: 2000 passes and 0.5 seconds.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "LoopComplete"), 1000);
    EXPECT_EQ(looping.CompletedPasses(), 2000);
    EXPECT_NEAR(looping.CurrentTime(), 0.5f, kTolerance);
}

TEST_F(ArmatureTest, AHandlerMayPlayTheNextAnimation) {
    Armature armature(testing_anim::ReadChain());
    EventLog log(armature);
    // Registered after the log, and it calls Play from inside the event call, so the armature has
    // to cope with its animation changing halfway through a step.
    armature.Events().Add([&armature](const AnimationEvent& e) {
        if (e.type == AnimationEventType::Complete) armature.Play("Swing");
    });
    armature.Play("Fire", 1);
    armature.Advance(1.5f);
    EXPECT_EQ(armature.CurrentAnimation(), "Swing");
    EXPECT_FLOAT_EQ(armature.CurrentTime(), 0.0f) << "the rest of the step is not carried over";
    armature.Advance(0.1f);
    // Swing has no frame events and does not finish in 0.1 seconds, so Start is the newest line.
    EXPECT_EQ(log.lines.back(), "Start");
}

TEST_F(ArmatureTest, FadeInMixesFromThePreviousPose) {
    Armature armature(testing_anim::ReadChain());
    armature.Play("Right");
    armature.Update(0.1f);
    EXPECT_NEAR(BoneDegrees(armature, 1), 90.0f, 1e-3f);
    ASSERT_TRUE(armature.Play("Up", 0, 0.5f));
    // A step of zero builds the pose without moving the fade on, which shows its first moment.
    armature.Update(0.0f);
    EXPECT_NEAR(BoneDegrees(armature, 1), 90.0f, 1e-3f) << "the fade starts from the old pose";
    armature.Update(0.25f);
    // Half of the 0.5 second fade has passed: midway between the old 90 degrees and the 0 of Up,
    // which is the set-up 90 plus a key of -90.
    EXPECT_NEAR(BoneDegrees(armature, 1), 45.0f, 1e-3f);
    // A fade started mid-fade starts from the mixed pose.
    armature.Play("Right", 0, 0.5f);
    armature.Update(0.25f);
    // Midway between the mixed 45 degrees and the 90 of Right. Starting from the full pose of Up
    // would give 45 here instead.
    EXPECT_NEAR(BoneDegrees(armature, 1), 67.5f, 1e-3f);
    armature.Update(0.5f);
    EXPECT_NEAR(BoneDegrees(armature, 1), 90.0f, 1e-3f);
}

TEST_F(ArmatureTest, ProgressJumpAndTimeScale) {
    Armature armature(testing_anim::ReadChain());
    EventLog log(armature);
    armature.SetTimeScale(0.0f);
    ASSERT_TRUE(armature.PlayFromProgress("Fire", 0.5f, 1));
    armature.Advance(1.0f);
    EXPECT_FLOAT_EQ(armature.Progress(), 0.5f) << "time scale 0 holds the head";
    EXPECT_EQ(log.lines, std::vector<std::string>{"Start"}) << "the jump skips Aim and Shot";
    armature.SetTimeScale(2.0f);
    armature.Advance(0.25f);
    // A quarter of a second at double speed moves the head from 0.5 to 1, where Eject and the end
    // both lie.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Start", "Frame:Eject", "Complete"}));
    // Jumping back into a completed animation resumes its last pass.
    armature.SetProgress(0.0f);
    EXPECT_FALSE(armature.IsComplete());
    // At double speed this covers 0.4 seconds from the start, enough to cross Shot at 0.25 again.
    armature.Advance(0.2f);
    EXPECT_EQ(log.lines.back(), "Frame:Shot");
    armature.SetTimeScale(-1.0f);
    // A negative scale is raised to 0, so playback stands still and does not run backwards.
    EXPECT_EQ(armature.TimeScale(), 0.0f);
}

TEST_F(ArmatureTest, ColourTintsFadeAndHideSlots) {
    Armature armature(testing_anim::ReadChain());
    armature.SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    armature.SetSlotColor(0, {0.5f, 1.0f, 1.0f, 1.0f});
    armature.Pose();
    ASSERT_EQ(armature.DrawList().size(), 2u);
    // The armature's tint and the slot's tint are multiplied channel by channel: red comes from
    // the slot and alpha from the armature.
    ExpectColor(armature.DrawList()[0].color, {0.5f, 1.0f, 1.0f, 0.5f});
    armature.SetSlotColor(0, {1.0f, 1.0f, 1.0f, 0.0f});
    armature.Pose();
    ASSERT_EQ(armature.DrawList().size(), 1u) << "a transparent slot is not drawn";
    EXPECT_EQ(armature.DrawList()[0].slot, 1);
}

TEST_F(ArmatureTest, UnknownAnimationKeepsWhatPlaysAndMissingDataShowsThePlaceholder) {
    Armature armature(testing_anim::ReadChain());
    armature.Play("Swing");
    engine::LogCapture capture;
    EXPECT_FALSE(armature.Play("Dance"));
    EXPECT_TRUE(capture.Contains(engine::LogType::Warning, "chain.json: no animation \"Dance\""));
    EXPECT_EQ(armature.CurrentAnimation(), "Swing");

    Armature placeholder(nullptr);
    // Null data still gives one quad, in magenta, and it is there without any call to Play or
    // Pose.
    ASSERT_EQ(placeholder.DrawList().size(), 1u);
    EXPECT_EQ(placeholder.DrawList()[0].attachment->imagePath, "");
    ExpectColor(placeholder.DrawList()[0].color, {1.0f, 0.0f, 1.0f, 1.0f});
}
