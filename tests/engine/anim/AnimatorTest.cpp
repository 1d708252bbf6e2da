/*
 * Checks the animator against an armature read from the shared chain fixture. The first test
 * follows triggers from state to state, the second covers the animator's event listener, and the
 * third runs it through a component on stepped game time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ArmatureComponent.h"
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"
#include "tests/engine/anim/ArmatureFixture.h"

using engine::anim::AnimationEvent;
using engine::anim::AnimationEventType;
using engine::anim::Animator;
using engine::anim::Armature;

class AnimatorTest : public EngineTest {};

TEST_F(AnimatorTest, TriggersMoveItToTheirStatesAndCompletionReturns) {
    Armature armature(testing_anim::ReadChain());
    Animator animator(armature, armature.Data().animator);
    // Building the animator is enough to enter the first state and start its animation.
    EXPECT_EQ(animator.CurrentState(), "idle");
    EXPECT_EQ(armature.CurrentAnimation(), "Swing");

    std::vector<std::string> entered;
    std::vector<std::string> frames;
    // Added after construction, so the first entry into idle is not recorded.
    animator.StateEntered().Add([&](const std::string& state) { entered.push_back(state); });
    animator.AnimationEvents().Add([&](const AnimationEvent& e) {
        if (e.type == AnimationEventType::Frame) frames.push_back(std::string(e.name));
    });

    EXPECT_FALSE(animator.SetTrigger("jump")) << "no transition takes it";
    EXPECT_FALSE(animator.SetTrigger(""));
    EXPECT_EQ(animator.CurrentState(), "idle");

    // An any-state transition; the attack plays once and its end leads back to idle.
    ASSERT_TRUE(animator.SetTrigger("attack"));
    EXPECT_EQ(animator.CurrentState(), "attack");
    EXPECT_EQ(armature.CurrentAnimation(), "Fire");
    armature.Advance(0.5f);
    // Half a second in, the third event, Eject, has not been reached. The restart then plays all
    // three, which gives five names in the list below.
    EXPECT_EQ(frames, (std::vector<std::string>{"Aim", "Shot"}));
    // Firing again restarts the state.
    ASSERT_TRUE(animator.SetTrigger("attack"));
    EXPECT_FLOAT_EQ(armature.CurrentTime(), 0.0f);
    armature.Advance(1.0f);
    EXPECT_EQ(animator.CurrentState(), "idle");
    EXPECT_EQ(armature.CurrentAnimation(), "Swing");
    EXPECT_EQ(frames, (std::vector<std::string>{"Aim", "Shot", "Aim", "Shot", "Eject"}));

    // A transition from the current state beats one from any state; a state's fade applies.
    ASSERT_TRUE(animator.SetTrigger("walk"));
    EXPECT_EQ(animator.CurrentState(), "walk");
    // The same trigger led to the attack state earlier; from walk it leads to still.
    ASSERT_TRUE(animator.SetTrigger("attack"));
    EXPECT_EQ(animator.CurrentState(), "still");
    EXPECT_EQ(armature.CurrentAnimation(), "Up") << "a state without an animation keeps the pose";
    // Attack appears twice because a restart counts as an entry, while the refused triggers left
    // no trace.
    EXPECT_EQ(entered, (std::vector<std::string>{"attack", "attack", "idle", "walk", "still"}));

    EXPECT_TRUE(animator.SetState("idle"));
    EXPECT_FALSE(animator.SetState("flying"));
    EXPECT_EQ(animator.CurrentState(), "idle");
}

TEST_F(AnimatorTest, StopsListeningWhenGone) {
    Armature armature(testing_anim::ReadChain());
    {
        // The inner scope ends the animator before the armature, so the count can be read after
        // its destructor ran.
        Animator animator(armature, armature.Data().animator);
        EXPECT_EQ(armature.Events().ListenerCount(), 1u);
    }
    EXPECT_EQ(armature.Events().ListenerCount(), 0u);
    // Empty data gives an animator with no state, which refuses triggers.
    Animator idle(armature, {});
    EXPECT_EQ(idle.CurrentState(), "");
    EXPECT_FALSE(idle.SetTrigger("attack"));
}

TEST_F(AnimatorTest, AComponentPlaysItOnTheGameClockAtTheObjectsPlace) {
    auto* object = engine::GameObject::Create("unit");
    object->transform.localPosition = {5.0f, 2.0f, 0.0f};
    object->transform.localScale = {-1.0f, 1.0f, 1.0f};
    auto* component = object->AddComponent<engine::anim::ArmatureComponent>();
    component->SetData(testing_anim::ReadChain());
    ASSERT_NE(component->GetAnimator(), nullptr);
    EXPECT_EQ(component->GetAnimator()->CurrentState(), "idle");
    // Fifteen steps of 1/60 second make the 0.25 seconds expected below.
    Step(15, 1.0f / 60.0f);
    Armature& armature = *component->GetArmature();
    EXPECT_NEAR(armature.CurrentTime(), 0.25f, 1e-4f);
    // The chain's hand at a quarter of "Swing", mirrored and moved with the object.
    EXPECT_NEAR(armature.DrawList()[0].corners[0].x, 5.0f - 1.487536f, 1e-3f);
    // The x scale of -1 turns the offset round, giving 5 - 1.487536 = 3.512464, while y keeps its
    // sign and gives 2.442806.
    EXPECT_NEAR(armature.DrawList()[0].corners[0].y, 2.0f + 0.442806f, 1e-3f);

    object->SetActive(false);
    // Ten more steps pass, yet the time must still read 0.25.
    Step(10);
    EXPECT_NEAR(armature.CurrentTime(), 0.25f, 1e-4f) << "an inactive object plays nothing";
}
