/*
 * Runs tweens on scene objects through simulated time and checks the values, callbacks and counts
 * at chosen moments. A test starts tweens, moves time on with RunFor or Step, and reads the
 * target, whose value changes only as time passes or a tween is completed by hand. The moments are
 * picked so that the expected value follows from duration, delay, loops and curve. Later tests
 * cover sequences, killing by target, exceptions and coroutines that await a tween, down to the
 * end of the runtime itself.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Graphic.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class TweenTest : public testing_support::EngineTest {
  protected:
    SceneObject& Make(const char* name = "Box") { return SceneObject::Create(name); }
};

TEST_F(TweenTest, InQuadMoveFollowsItsCurveAndEndsOnTimeWithOneCompletion) {
    auto& box = Make();
    box.Rect().anchoredPosition = {0, 100};
    int completions = 0;
    Tween::MoveY(box.Rect(), 500, 0.5).SetEase(Ease::InQuad).OnComplete([&] { ++completions; });
    RunFor(0.25);
    // Half the time gives a quarter of the way on InQuad, since 0.5 squared is 0.25: 100 plus a
    // quarter of 400 is 200.
    EXPECT_NEAR(box.Rect().anchoredPosition.y, 100 + 400 * 0.25f, 0.01);
    EXPECT_EQ(completions, 0);
    RunFor(0.25);
    EXPECT_FLOAT_EQ(box.Rect().anchoredPosition.y, 500);
    EXPECT_EQ(completions, 1);
    // Time goes on past the end to show that the completion does not come again.
    RunFor(0.5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, EachPropertyReachesItsEndValueFromWhereItStarted) {
    auto& box = Make();
    auto& group = box.AddComponent<AlphaGroup>();
    auto& graphic = box.AddComponent<Graphic>();
    box.Rect().anchoredPosition = {10, 20};
    Tween::MoveX(box.Rect(), 300, 0.4);
    Tween::Scale(box.Rect(), 2, 0.4);
    // The rotation is kept as a plain number: a full turn ends at -360 and is not folded back to
    // 0.
    Tween::Rotate(box.Rect(), -360, 0.4).SetRelative();
    Tween::Size(box.Rect(), {50, 60}, 0.4);
    Tween::Fade(group, 0, 0.4);
    Tween::ColorTo(graphic, Color(1, 0, 0, 1), 0.4);
    // The delay lets ColorTo finish first. Both write the graphic's alpha, so running together
    // they would overwrite each other.
    Tween::Fade(graphic, 0.5f, 0.4).SetDelay(0.4);  // starts from the colour's end alpha
    float value = 3;
    // The getter supplies the start value of 3, so halfway to 7 on a straight line is 5.
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 7, 0.4).SetEase(Ease::Linear);
    RunFor(0.2);
    EXPECT_NEAR(value, 5, 1e-4);
    RunFor(0.6);
    auto& r = box.Rect();
    EXPECT_EQ(r.anchoredPosition, Vec2(300, 20));
    EXPECT_EQ(r.localScale, Vec3(2, 2, 2));
    EXPECT_FLOAT_EQ(r.localRotation, -360);
    EXPECT_EQ(r.sizeDelta, Vec2(50, 60));
    EXPECT_FLOAT_EQ(group.alpha, 0);
    EXPECT_EQ(graphic.color, Color(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(value, 7);
}

TEST_F(TweenTest, CurvesStartAtZeroEndAtOneAndMatchTheirFormulaHalfway) {
    struct Case {
        Ease ease;
        float half;
    };
    // OutCubic at half time is 1 minus 0.5 cubed, or 0.875. InBack dips below 0 and OutBack rises
    // above 1 by the same amount, so Evaluate must not clamp its result to the range from 0 to 1.
    for (auto [ease, half] :
         {Case{Ease::Linear, 0.5f}, Case{Ease::InQuad, 0.25f}, Case{Ease::OutQuad, 0.75f},
          Case{Ease::InOutQuad, 0.5f}, Case{Ease::OutCubic, 0.875f},
          Case{Ease::InSine, 1 - std::cos(0.785398f)}, Case{Ease::OutSine, std::sin(0.785398f)},
          Case{Ease::InOutSine, 0.5f}, Case{Ease::InBack, -0.0876975f}, Case{Ease::OutBack, 1.0876975f},
          Case{Ease::InOutBack, 0.5f}}) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-6);
        EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-6);
        EXPECT_NEAR(Evaluate(ease, 0.5f), half, 1e-5);
    }
}

TEST_F(TweenTest, TweenOnADestroyedObjectEndsWithoutCallbackOrTouchingIt) {
    auto& box = Make();
    bool completed = false, updated = false;
    Tween::MoveX(box.Rect(), 100, 0.5).OnComplete([&] { completed = true; });
    RunFor(0.1);
    // This tween targets a component of the box and is still in its delay when the box is
    // destroyed. It must end too, since the component goes with its object.
    Tween::Fade(box.AddComponent<AlphaGroup>(), 0, 0.2).SetDelay(0.1).OnUpdate([&] { updated = true; });
    Destroy(box);
    RunFor(1);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(updated);
    EXPECT_EQ(Tween::ActiveCount(), 0);
    // An empty log shows that losing a target is ordinary and not reported as an error.
    EXPECT_EQ(log().Lines().size(), 0u);
}

TEST_F(TweenTest, ShakeWithAFixedSeedRepeatsExactlyAndEndsWhereItStarted) {
    // A new box for each run means that nothing but the seed can make two paths differ.
    auto run = [&](uint32_t seed) {
        auto& box = Make();
        box.Rect().anchoredPosition = {0, -1979.5f};
        Tween::ShakePosition(box.Rect(), 0.5, {20, 0}, 20, 90, true).SetEase(Ease::Linear).SetSeed(seed);
        std::vector<Vec2> path;
        // Thirty steps see the half second through, so the last position is the one after the
        // shake has ended, exactly back at the start.
        for (int i = 0; i < 30; ++i) {
            Step();
            path.push_back(box.Rect().anchoredPosition);
        }
        EXPECT_EQ(path.back(), Vec2(0, -1979.5f));
        Destroy(box);
        return path;
    };
    auto first = run(7);
    EXPECT_EQ(first, run(7));
    EXPECT_NE(first, run(8));
    bool moved = false;
    for (auto p : first) {
        EXPECT_EQ(p.y, -1979.5f);  // a strength of (20, 0) shakes along x only
        EXPECT_LE(std::abs(p.x), 20.001f);
        moved = moved || p.x != 0;
    }
    // Without this, a shake that never moved the box would pass the checks above.
    EXPECT_TRUE(moved);

    auto& label = Make("Label");
    Tween::ShakeRotation(label.Rect(), 0.5, 90, 10, 90, true).SetSeed(3);
    RunFor(0.25);
    EXPECT_NE(label.Rect().localRotation, 0);
    RunFor(0.25);
    EXPECT_EQ(label.Rect().localRotation, 0);
}

TEST_F(TweenTest, DelayCapturesTheStartWhenItEndsAndYoyoLoopsPlayBackAndForth) {
    auto& box = Make();
    auto& r = box.Rect();
    int passes = 0, completions = 0;
    Tween::MoveX(r, 100, 1)
        .SetEase(Ease::Linear)
        .SetDelay(0.5)
        .SetLoops(3, Tween::LoopType::Yoyo)
        .OnStepComplete([&] { ++passes; })
        .OnComplete([&] { ++completions; });
    RunFor(0.25);
    r.anchoredPosition.x = 40;  // moved before the delay ends: the tween starts from here
    RunFor(0.25 + 0.5);
    // One second in, half a second after the delay: halfway from 40 to 100 is 70. Had the start
    // been taken at creation, it would be 50.
    EXPECT_NEAR(r.anchoredPosition.x, 70, 1e-3);
    RunFor(1);  // second pass, on its way back: 0.5 s into it
    EXPECT_NEAR(r.anchoredPosition.x, 70, 1e-3);
    EXPECT_EQ(passes, 1);
    // The second pass ends here, back at the start of 40. The third goes forward again, so an odd
    // number of yoyo passes finishes at the end value.
    RunFor(0.5);
    EXPECT_NEAR(r.anchoredPosition.x, 40, 1e-3);
    RunFor(1);
    EXPECT_FLOAT_EQ(r.anchoredPosition.x, 100);
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(completions, 1);

    // Endless restart loops keep going and start each pass from the start value.
    r.anchoredPosition.x = 0;
    Tween::MoveX(r, 10, 1).SetEase(Ease::Linear).SetLoops(-1);
    // Three full passes and half of the fourth: the value is at 5 and the tween is still active.
    RunFor(3.5);
    EXPECT_NEAR(r.anchoredPosition.x, 5, 1e-3);
    EXPECT_EQ(Tween::ActiveCount(), 1);
}

TEST_F(TweenTest, SequenceRunsItsStepsInOrderAndCapturesEachStartWhenReached) {
    auto& box = Make();
    auto& r = box.Rect();
    std::vector<std::string> trace;
    auto& seq = Tween::Sequence();
    seq.Append(Tween::MoveY(r, 100, 0.5).SetEase(Ease::Linear).OnComplete([&] { trace.push_back("up"); }))
        .Join(Tween::MoveX(r, 50, 0.25).OnComplete([&] { trace.push_back("right"); }))
        .AppendCallback([&] { trace.push_back("callback at " + std::to_string(r.anchoredPosition.y)); })
        .AppendInterval(0.5)
        .Append(Tween::MoveY(r, 0, 0.5).SetEase(Ease::Linear).OnComplete([&] { trace.push_back("down"); }))
        .OnComplete([&] { trace.push_back("done"); });
    // The joined move runs beside the first one and is shorter, so it adds nothing: 0.5 for the
    // first move, 0.5 for the interval and 0.5 for the last.
    EXPECT_DOUBLE_EQ(seq.Duration(), 1.5);
    RunFor(0.75);
    EXPECT_EQ(r.anchoredPosition.y, 100);  // waiting in the interval
    RunFor(0.5);
    // The second move was built while y was still 0. With its start taken then, it would run from
    // 0 to 0; halfway down from 100 shows that the start is taken when the step is reached.
    EXPECT_NEAR(r.anchoredPosition.y, 50, 1e-3);  // the second move started from 100
    RunFor(0.25);
    // The joined move ends first, at 0.25 s. At 0.5 s the first move finishes before the callback
    // runs, so the callback already sees the full 100.
    EXPECT_EQ(trace, (std::vector<std::string>{"right", "up", "callback at 100.000000", "down", "done"}));
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, EndlessSequenceRestartsFromItsFirstStep) {
    auto& box = Make();
    auto& g = box.AddComponent<Graphic>();
    g.color.a = 0;
    int pauses = 0;
    Tween::Sequence()
        .Append(Tween::Fade(g, 1, 0.5).SetEase(Ease::InOutSine))
        .Append(Tween::Fade(g, 0, 0.5).SetEase(Ease::InOutSine))
        .AppendInterval(0.25)
        .AppendCallback([&] { ++pauses; })
        .SetLoops(-1);
    // A round lasts 1.25 s: up, down, then the interval. The readings fall at 0.5, 1.75 and 2.5 s,
    // which are the first peak, the second peak and the end of the second round, where the
    // callback has run twice.
    RunFor(0.5);
    EXPECT_FLOAT_EQ(g.color.a, 1);
    RunFor(1.25);
    EXPECT_EQ(pauses, 1);
    EXPECT_FLOAT_EQ(g.color.a, 1);  // second round, at its peak again
    RunFor(0.75);
    EXPECT_EQ(pauses, 2);
    EXPECT_FLOAT_EQ(g.color.a, 0);
}

TEST_F(TweenTest, KillByTargetEndsItsTweensOnlyAndCompleteJumpsToTheEnd) {
    auto& a = Make("A");
    auto& b = Make("B");
    auto& group = a.AddComponent<AlphaGroup>();
    bool aDone = false, bDone = false;
    Tween::MoveX(a.Rect(), 100, 1).OnComplete([&] { aDone = true; });
    Tween::Fade(group, 0, 1);
    Tween::Sequence().Append(Tween::Scale(a.Rect(), 3, 1));
    Tween::MoveX(b.Rect(), 100, 1).OnComplete([&] { bDone = true; });
    RunFor(0.5);
    // The sequence counts as one; its inner Scale is not counted again beside it.
    EXPECT_EQ(Tween::CountFor(a), 3);
    EXPECT_EQ(Tween::Kill(a), 3);  // the object's own tweens, its components' and a sequence on it
    // The position reached so far is kept, and it must not change later: a kill without completion
    // leaves the value where it stands and skips OnComplete.
    float x = a.Rect().anchoredPosition.x;
    RunFor(1);
    EXPECT_EQ(a.Rect().anchoredPosition.x, x);
    EXPECT_FALSE(aDone);
    EXPECT_TRUE(bDone);

    Tween::Fade(group, 1, 1).OnComplete([&] { aDone = true; });
    // Passing true sets the end value and calls OnComplete within the call itself, as no time
    // passes before the checks.
    EXPECT_EQ(Tween::Kill(group, true), 1);
    EXPECT_TRUE(aDone);
    EXPECT_FLOAT_EQ(group.alpha, 1);
}

TEST_F(TweenTest, CompletionCanStartTheNextTweenWhichStartsWhereTheFirstEnded) {
    auto& box = Make();
    auto& r = box.Rect();
    std::vector<float> starts;
    Tween::MoveY(r, 100, 0.5).OnComplete([&] {
        // Recorded inside OnComplete, so the first 100 shows that the end value is written before
        // the callback runs. The second 100 comes from the new tween's OnStart.
        starts.push_back(r.anchoredPosition.y);
        Tween::MoveY(r, 200, 0.5).SetEase(Ease::Linear).OnStart([&] {
            starts.push_back(r.anchoredPosition.y);
        });
    });
    RunFor(0.75);
    EXPECT_EQ(starts, (std::vector<float>{100, 100}));
    RunFor(0.5);
    EXPECT_EQ(r.anchoredPosition.y, 200);
}

TEST_F(TweenTest, CallbackThatThrowsIsLoggedAndEndsOnlyItsTween) {
    auto& box = Make();
    Tween::MoveX(box.Rect(), 100, 0.5).OnUpdate([] { throw std::runtime_error("bad update"); });
    Tween::MoveY(box.Rect(), 100, 0.5);
    RunFor(0.5);
    // A count of one means the tween was ended at its first throw; left running, it would throw
    // again on the next frame.
    EXPECT_EQ(log().Count("unhandled exception in tween: bad update", LogLevel::Error), 1);
    EXPECT_EQ(box.Rect().anchoredPosition.y, 100);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, UnscaledTweenRunsWhileTimeIsFrozen) {
    auto& box = Make();
    // Scaled time stands still, so only the tween set to unscaled time moves, and y stays at 0.
    Time::timeScale = 0;
    Tween::MoveX(box.Rect(), 100, 0.5).SetUpdate(true);
    Tween::MoveY(box.Rect(), 100, 0.5);
    RunFor(0.5);
    EXPECT_EQ(box.Rect().anchoredPosition, Vec2(100, 0));
}

// The panel must have an AlphaGroup, since the result of GetComponent is used unchecked before the
// wait. The panel is held by handle because it may be destroyed while the fade runs, so it is
// looked up again after the wait.
Task<void> FadeThenHide(Handle<SceneObject> panel, std::vector<std::string>* trace) {
    auto& group = *panel->GetComponent<AlphaGroup>();
    co_await Tween::Fade(group, 0, 0.25).AsTask();
    trace->push_back("faded at " + std::to_string(Time::time));
    if (auto* p = panel.Get()) p->SetActive(false);
}

TEST_F(TweenTest, AwaitingTaskResumesWhenTheTweenCompletesAndEndsQuietlyWhenKilled) {
    auto& panel = Make("Panel");
    panel.AddComponent<AlphaGroup>();
    std::vector<std::string> trace;
    auto task = FadeThenHide(&panel, &trace);
    // Stops short of the 0.25 s fade, so the task must still be waiting.
    RunFor(0.2);
    EXPECT_TRUE(trace.empty());
    ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }, 1));
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_FALSE(panel.activeSelf());

    panel.SetActive(true);
    auto killed = FadeThenHide(&panel, &trace);
    // No time has passed since the call, so this works only because the task runs at once up to
    // its first co_await and the fade already exists. The kill ends the task there: nothing is
    // added to the trace and the panel stays visible.
    Tween::Kill(panel);
    ASSERT_TRUE(RunUntil([&] { return killed.IsDone(); }, 1));
    EXPECT_EQ(trace.size(), 1u);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FALSE(log().Contains("exception"));
}

Task<void> AwaitTween(Task<void> tween, bool* resumed) {
    co_await tween;
    *resumed = true;
}

// The runtime's own lifetime is the point here, so the test holds its harness itself.
TEST(TweenShutdown, TaskAwaitingAnEndlessTweenEndsWithTheRuntime) {
    // Both are declared outside the inner scope, so they can still be read after the harness is
    // gone.
    Task<void> task;
    bool resumed = false;
    {
        testing_support::Harness harness;
        auto& panel = SceneObject::Create("Panel");
        task = AwaitTween(Tween::Scale(panel.Rect(), 2, 1).SetLoops(-1).AsTask(), &resumed);
        // Two and a half passes of an endless tween: finishing a pass must not resume the awaiting
        // task.
        harness.RunFor(2.5);
        EXPECT_FALSE(task.IsDone());
    }
    EXPECT_TRUE(task.IsDone());  // ended with the runtime instead of waiting forever
    EXPECT_FALSE(resumed);
}

}  // namespace
