/*
 * Runs the animator on the test clock and checks how triggers, timed events, curves and
 * reactivation move it between states. SlideAnimator builds the state graph that three of the
 * tests share, and Carousel records which event reached it and when. A test steps time, then
 * compares the current state and the recorded calls.
 */
#include <string>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class AnimatorTest : public testing_support::EngineTest {};

// Stands for a behaviour whose methods a slide's animation calls by name.
struct Carousel : Behaviour, AnimationEventReceiver {
    std::vector<std::string> calls;
    void Awake() override {
        AddAnimationEvent("NextAnimation", [this] { calls.push_back("NextAnimation@" + Stamp()); });
        AddAnimationEvent("AnimationDone", [this] { calls.push_back("AnimationDone@" + Stamp()); });
    }
    // Gives the time in whole hundredths of a second; adding 0.5 rounds it, so 0.2999 s becomes 30
    // and not 29.
    static std::string Stamp() { return std::to_string(static_cast<int>(Time::time * 100 + 0.5)); }
};

// Idle is added first and is where the animator begins. Leaving Idle or Shown takes a trigger
// named like the target state, while Then leads on by itself when a state's time is up.
Animator& SlideAnimator(SceneObject& slide) {
    auto& anim = slide.AddComponent<Animator>();
    anim.AddState("Idle", 0);
    anim.AddState("Swipe", 0.6).AddEvent(0.3, "NextAnimation").AddEvent(0.6, "AnimationDone").Then("Shown");
    anim.AddState("Shown", 1).Loop();
    anim.AddState("SwipeBack", 0.6).Then("Idle");
    anim.AddTransition("Idle", "Swipe", "Swipe");
    anim.AddTransition("Shown", "SwipeBack", "SwipeBack");
    return anim;
}

TEST_F(AnimatorTest, TriggerMovesAlongItsTransitionAndOnlyFromItsState) {
    auto& slide = SceneObject::Create("Slide");
    auto& anim = SlideAnimator(slide);
    slide.AddComponent<Carousel>();
    Step();
    EXPECT_TRUE(anim.IsInState("Idle"));
    anim.SetTrigger("SwipeBack");  // no transition from Idle takes it: it waits
    anim.SetTrigger("Swipe");
    Step();
    EXPECT_EQ(anim.currentState(), "Swipe");
    EXPECT_TRUE(anim.IsTriggerSet("SwipeBack"));
    ASSERT_TRUE(RunUntil([&] { return !anim.IsInState("Swipe"); }, 1));
    EXPECT_EQ(anim.currentState(), "Shown");
    Step();  // the waiting trigger is taken now that a transition from Shown wants it
    EXPECT_EQ(anim.currentState(), "SwipeBack");
    EXPECT_FALSE(anim.IsTriggerSet("SwipeBack"));
}

TEST_F(AnimatorTest, StateEventsCallTheNamedMethodsOnceAtTheirTimesAndTheStateMovesOn) {
    auto& slide = SceneObject::Create("Slide");
    auto& anim = SlideAnimator(slide);
    auto& carousel = slide.AddComponent<Carousel>();
    anim.SetTrigger("Swipe");
    RunFor(0.29);
    EXPECT_TRUE(carousel.calls.empty());
    // The trigger was set before the first frame, and that frame's time already counts towards
    // Swipe.
    EXPECT_NEAR(anim.normalizedTime(), 0.29 / 0.6, 1e-6);
    RunFor(0.01);
    EXPECT_EQ(carousel.calls, (std::vector<std::string>{"NextAnimation@30"}));
    RunFor(0.3);
    // An event placed exactly at the state's end is still raised, not lost in the move to Shown.
    EXPECT_EQ(carousel.calls, (std::vector<std::string>{"NextAnimation@30", "AnimationDone@60"}));
    EXPECT_TRUE(anim.IsInState("Shown"));
    RunFor(2.5);  // the looping state raises nothing more
    EXPECT_EQ(carousel.calls.size(), 2u);
    // Shown lasts 1 s and normalizedTime keeps counting across loops, so 2.5 s reads 2.5 and not
    // 0.5.
    EXPECT_NEAR(anim.normalizedTime(), 2.5, 1e-6);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndAnUnhandledEventIsReported) {
    auto& obj = SceneObject::Create("Button");
    auto& anim = obj.AddComponent<Animator>();
    float scale = 1;
    anim.AddState("Idle", 0);
    anim.AddState("PressButton", 0.2)
        .AddCurve([&](float v) { scale = v; }, {{0, 1}, {0.1, 0.9}, {0.2, 1}})
        .AddEvent(0.2, "OnPressed")
        .Then("Idle");
    // Starting at 0.5 of a 0.2 s state means 0.1 s in; 0.05 s later the curve is halfway from 0.9
    // to 1, which is 0.95.
    anim.Play("PressButton", 0.5);
    Step(0.05);
    EXPECT_NEAR(scale, 0.95f, 1e-5);
    RunFor(0.1);
    EXPECT_EQ(scale, 1);
    EXPECT_TRUE(anim.IsInState("Idle"));
    EXPECT_EQ(log().Count("event 'OnPressed' of state 'PressButton' on 'Button' has no receiver"), 1);
}

TEST_F(AnimatorTest, ReactivatingStartsOverInTheDefaultState) {
    auto& slide = SceneObject::Create("Slide");
    auto& anim = SlideAnimator(slide);
    slide.AddComponent<Carousel>();
    anim.SetTrigger("Swipe");
    RunFor(1);
    ASSERT_TRUE(anim.IsInState("Shown"));
    slide.SetActive(false);
    RunFor(1);
    slide.SetActive(true);
    // No frame has run since SetActive(true), so the reset belongs to the activation itself and
    // not to the next update.
    EXPECT_TRUE(anim.IsInState("Idle"));
    anim.SetTrigger("Swipe");
    Step();
    EXPECT_TRUE(anim.IsInState("Swipe"));
}

}  // namespace
