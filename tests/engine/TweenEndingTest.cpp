/*
 * Checks two ways a tween can end outside its normal run: completed from inside its own callback,
 * and completed after its target is destroyed. The first must finish once at the end value; the
 * second must count as killed, so code awaiting it never runs on.
 */
#include <functional>
#include <string>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class TweenEndingTest : public testing_support::EngineTest {};

// Completing a tween from inside its own callbacks: it ends once, at its end value.
TEST_F(TweenEndingTest, ATweenCompletedFromItsOwnCallbackEndsOnceAtItsEnd) {
    // A case adds its callback through wire once the tween exists, because the callback has to
    // refer to that tween. Loops of -1 never end by themselves, so there only the callback can end
    // it.
    struct Case {
        const char* name;
        std::function<void(Tween&, RectTransform&)> wire;
        int loops;
    };
    Case cases[] = {
        {"Complete in OnUpdate", [](Tween& t, RectTransform&) { t.OnUpdate([&t] { t.Complete(); }); }, 1},
        {"Kill(true) in OnUpdate", [](Tween& t, RectTransform&) { t.OnUpdate([&t] { t.Kill(true); }); }, 1},
        {"complete by target in OnUpdate",
         [](Tween& t, RectTransform& r) { t.OnUpdate([&r] { Tween::Kill(r, true); }); }, 1},
        {"Complete in OnStepComplete of a looping tween",
         [](Tween& t, RectTransform&) { t.OnStepComplete([&t] { t.Complete(); }); }, -1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& box = SceneObject::Create("Box");
        int completions = 0;
        auto& tween = Tween::MoveY(box.Rect(), 100, 0.5).SetLoops(c.loops).OnComplete([&] { ++completions; });
        // A handle is kept because the tween is gone after its end, and a handle can be asked
        // about that.
        Handle<Tween> handle = tween;
        c.wire(tween, box.Rect());
        // Three times the tween's length, so a second completion would have time to show.
        RunFor(1.5);
        EXPECT_FALSE(handle.Get());
        EXPECT_EQ(completions, 1);
        EXPECT_FLOAT_EQ(box.Rect().anchoredPosition.y, 100);
        Destroy(box);
        Step();
    }
}

Task<void> AwaitTween(Task<void> done, std::string* trace) {
    co_await done;
    *trace = "completed";
}

TEST_F(TweenEndingTest, CompletingATweenWhoseTargetIsGoneEndsItAsKilled) {
    auto& box = SceneObject::Create("Box");
    auto& tween = Tween::MoveY(box.Rect(), 100, 0.5);
    // Declared before the waiter, so it outlives the coroutine that writes to it through a
    // pointer.
    std::string trace = "waiting";
    auto waiter = AwaitTween(tween.AsTask(), &trace);
    Step();
    Destroy(box);
    tween.Kill(true);
    // Asked before the next Step, while the ended tween can still be read.
    EXPECT_FALSE(tween.IsComplete());
    Step();
    EXPECT_TRUE(waiter.IsDone());
    EXPECT_EQ(trace, "waiting") << "the awaiting code was told it reached its end";
}

}  // namespace
