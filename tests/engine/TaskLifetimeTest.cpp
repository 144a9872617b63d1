/*
 * Checks how tasks and frame routines end when what they depend on goes away: a destroyed object,
 * an empty task, a child that throws, a runtime that shuts down. Tests start a coroutine, which
 * runs at once to its first wait, then move frames on with Step or StepFrames and look at the
 * task, the log or a variable outside the coroutine. The last test creates two runtimes in turn,
 * so it does without the fixture.
 */
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/input/Input.h"
#include "engine/ui/Builder.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class TaskLifetimeTest : public testing_support::EngineTest {};

// A popup that awaits its own answer source, then is destroyed unanswered.
class SelfWaiter : public Behaviour {
  public:
    TaskSource<int> answer;
    // Points at a flag owned by the test, which can still be read after the behaviour is gone.
    // Wait writes through it unchecked, so it must be set first.
    bool* resumed = nullptr;
    Task<void> Wait() {
        auto self = co_await Bind(this);
        co_await answer.GetTask();
        *resumed = true;
    }
};

TEST_F(TaskLifetimeTest, DestroyingAnObjectEndsTheBoundWaitOnASourceItOwns) {
    auto& obj = SceneObject::Create("Popup");
    auto& w = obj.AddComponent<SelfWaiter>();
    bool resumed = false;
    w.resumed = &resumed;
    // A weak pointer, so the test itself does not keep the behaviour alive. The references obj and
    // w must not be used after the frames that follow Destroy.
    std::weak_ptr<Object> alive = w.weak_from_this();
    auto task = w.Wait();
    Step();
    Destroy(obj);
    StepFrames(2);
    EXPECT_TRUE(task.IsDone()) << "the wait kept the task, its source and the behaviour alive";
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(alive.expired());
}

TEST_F(TaskLifetimeTest, AnObjectCreatedUnderADestroyedParentIsDestroyedAndTakesNoTaps) {
    SceneObject& root = ui::Root("Main").Stretch();
    auto& parent = ui::Panel(root, "Sheet").Stretch().object();
    Destroy(parent);
    int clicks = 0;
    // No frame has run since Destroy, so the reference to the parent can still be used here.
    auto late = ui::Button(parent, "Late").Size(400, 400).OnClick([&] { ++clicks; });
    EXPECT_TRUE(late.object().IsDestroyed());
    EXPECT_EQ(late.object().parent(), &parent);
    EXPECT_FALSE(Input::TapAt({0, 0}).received());
    Step();
    EXPECT_EQ(scene().Find("Late"), nullptr);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log().Count("created under 'Sheet'", LogLevel::Warning), 1);
}

Task<void> AwaitInTurn(Task<int> t, int i, std::vector<int>* out) {
    int v = co_await t;
    out->push_back(v + i);
}

TEST_F(TaskLifetimeTest, TenThousandAwaitersOfOneSourceResumeInOneFrameInOrder) {
    TaskSource<int> source;
    std::vector<int> order;
    std::vector<Task<void>> waiters;
    for (int i = 0; i < 10000; ++i) {
        waiters.push_back(AwaitInTurn(source.GetTask(), i, &order));
    }
    // With a result of 0 each waiter pushes its own index, so order[i] == i shows both that none
    // was lost and that they resumed in the order they began waiting.
    source.SetResult(0);
    Step();
    ASSERT_EQ(order.size(), 10000u);
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(order[i], i);
}

Task<void> AwaitEmpty(bool typed, bool* after) {
    if (typed) {
        co_await Task<int>{};
    } else {
        co_await Task<void>{};
    }
    *after = true;
}

TEST_F(TaskLifetimeTest, AwaitingAnEmptyTaskIsOneLoggedErrorWhateverItsType) {
    for (bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "Task<int>{}" : "Task<void>{}");
        log().Clear();
        bool after = false;
        auto t = AwaitEmpty(typed, &after);
        // No frame is stepped first: the task has already failed when the call returns.
        EXPECT_TRUE(t.Failed());
        EXPECT_FALSE(after);
        EXPECT_EQ(log().Count("awaiting an empty task", LogLevel::Error), 1);
    }
}

struct Nest : Behaviour {
    std::vector<std::string> trace;
    Routine Child() {
        // Waiting a frame first means the throw comes when both outer routines are already
        // suspended on their children.
        co_await NextFrame();
        throw std::runtime_error("child broke");
    }
    Routine Parent() {
        co_await Child();
        trace.push_back("parent went on");
    }
    Routine Grandparent() {
        co_await Parent();
        trace.push_back("grandparent went on");
    }
};

TEST_F(TaskLifetimeTest, AChildRoutinesExceptionEndsTheRoutinesAwaitingIt) {
    auto& n = SceneObject::Create("Host").AddComponent<Nest>();
    n.StartRoutine(n.Grandparent());
    StepFrames(4);
    EXPECT_TRUE(n.trace.empty());
    EXPECT_EQ(n.RoutineCount(), 0u);
    EXPECT_EQ(log().Count("child broke", LogLevel::Error), 1);
}

// Work in flight when a runtime ends (a request, a file write) finishes during the next one.
Task<void> AwaitLate(Task<int> late, std::vector<std::string>* trace) {
    int v = co_await late;
    trace->push_back("resumed with " + std::to_string(v));
}

TEST(TaskAcrossRuntimes, WorkFinishingAfterItsRuntimeEndedResumesNothingInTheNext) {
    std::vector<std::string> trace;
    // Declared outside the inner block so that the source outlives the first runtime.
    std::optional<TaskSource<int>> inFlight;
    Task<void> waiter;
    {
        testing_support::Harness first;
        inFlight.emplace();
        waiter = AwaitLate(inFlight->GetTask(), &trace);
        first.Step();
    }
    EXPECT_TRUE(waiter.IsDone()) << "its runtime's end ends the wait";
    testing_support::Harness second;
    // False because the task already ended with its runtime. The frames after it give a stray
    // resumption time to show in the trace.
    EXPECT_FALSE(inFlight->SetResult(7));
    second.StepFrames(2);
    EXPECT_TRUE(trace.empty());
}

}  // namespace
