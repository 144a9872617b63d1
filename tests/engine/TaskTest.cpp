/*
 * Checks when tasks resume, on which thread, and how they end. Most tests start a coroutine,
 * advance the frame clock with RunFor, and compare a flag, counter or trace that the coroutine
 * writes through a pointer, so those variables must outlive the task. RunFor takes seconds while
 * Delay takes milliseconds. Work from other threads comes in through a TaskSource or
 * MainThread::Post and is seen to run on the UI thread.
 */
#include <atomic>
#include <deque>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class TaskTest : public testing_support::EngineTest {};

Task<int> AddLater(int a, int b, std::vector<std::string>* trace) {
    trace->push_back("before");
    co_await Delay(100);
    trace->push_back("after");
    co_return a + b;
}

TEST_F(TaskTest, RunsSynchronouslyUpToItsFirstAwait) {
    std::vector<std::string> trace;
    auto t = AddLater(2, 3, &trace);
    EXPECT_EQ(trace, (std::vector<std::string>{"before"}));
    EXPECT_FALSE(t.IsDone());
    RunFor(0.1);
    ASSERT_TRUE(t.IsDone());
    EXPECT_EQ(t.Result(), 5);
}

TEST_F(TaskTest, DelayCompletesAtItsTimeOnTheFrameClockAndNotBefore) {
    auto t = Delay(6000);
    RunFor(5.99);
    EXPECT_FALSE(t.IsDone());
    RunFor(0.01);
    EXPECT_TRUE(t.IsDone());
    EXPECT_NEAR(Time::unscaledTime, 6.0, 1e-9);
}

TEST_F(TaskTest, DelayIgnoresTimeScale) {
    Time::timeScale = 0;
    auto t = Delay(1000);
    RunFor(1);
    EXPECT_TRUE(t.IsDone());
}

Task<int> FromOtherThread(std::thread::id* resumedOn) {
    // The worker captures a copy of this source, and both copies complete the same task, so the
    // detached thread does not depend on this coroutine's local variable.
    TaskSource<int> source;
    // Marked as outside work, so the test loop waits for it in real time.
    std::thread worker([source, work = ExternalWork()]() mutable { source.SetResult(42); });
    worker.detach();
    int v = co_await source.GetTask();
    *resumedOn = std::this_thread::get_id();
    co_return v;
}

TEST_F(TaskTest, ContinuationsRunOnTheUiThreadEvenWhenCompletedElsewhere) {
    std::thread::id resumedOn;
    auto t = FromOtherThread(&resumedOn);
    ASSERT_TRUE(RunUntil([&] { return t.IsDone(); }, 5));
    EXPECT_EQ(t.Result(), 42);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

Task<void> SetFlagAfter(int ms, bool* flag) {
    co_await Delay(ms);
    *flag = true;
}

TEST_F(TaskTest, ADroppedTaskStillCompletes) {
    bool flag = false;
    SetFlagAfter(500, &flag);  // fire and forget
    RunFor(0.5);
    EXPECT_TRUE(flag);
}

// Counts its resumptions into a counter outside itself: one that resumes after its object is
// destroyed shows there, where the object's own memory would not.
struct Counter : Behaviour {
    Task<void> CountAfter(int ms, int* resumed) {
        auto self = co_await Bind(this);
        co_await Delay(ms);
        ++*resumed;
        co_await Delay(ms);
        ++*resumed;
    }
};

TEST_F(TaskTest, BoundTaskDoesNotResumeIntoADestroyedObject) {
    int resumed = 0;
    auto& obj = SceneObject::Create("C");
    // The counter would rise at 1 s and again at 2 s. Destroying the object at 1 s and running on
    // to 4 s passes the second time, so a count still at 1 shows the task was stopped.
    auto t = obj.AddComponent<Counter>().CountAfter(1000, &resumed);
    RunFor(1);
    EXPECT_EQ(resumed, 1);
    Destroy(obj);
    RunFor(3);
    EXPECT_TRUE(t.IsDone());
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(log().Count("unhandled", LogLevel::Error), 0);  // it ended quietly
}

TEST_F(TaskTest, ReloadedSceneTakesItsTasksWithIt) {
    // A deque because emplace_back leaves references to its existing elements valid. A growing
    // vector would move the counters while a running task still holds a pointer to one.
    std::deque<int> resumed;  // one counter per build of the scene
    std::vector<Handle<Counter>> made;
    scene().SetBuilder([&](Scene&) {
        auto& c = SceneObject::Create("Screen").AddComponent<Counter>();
        made.push_back(Handle<Counter>(c));
        c.CountAfter(1000, &resumed.emplace_back(0));
    });
    scene().Build();
    RunFor(0.5);
    scene().Reload();
    // The first build is replaced at 0.5 s, before its first count at 1 s, so it stays at 0. The
    // second build has 2.6 s, enough for its counts at 1 s and 2 s, hence {0, 2}.
    RunFor(2.6);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_FALSE(made[0]);
    EXPECT_EQ(resumed, (std::deque<int>{0, 2}));
}

Task<int> Throws() {
    co_await Delay(10);
    throw std::runtime_error("task blew up");
}

Task<void> AwaitsThrower(bool* after) {
    co_await Throws();
    *after = true;
}

TEST_F(TaskTest, ExceptionIsLoggedOnceAndEndsOnlyItsOwnTask) {
    bool after = false, sibling = false;
    auto t = AwaitsThrower(&after);
    auto other = SetFlagAfter(10, &sibling);  // due in the same frame as the throw
    Step();
    EXPECT_TRUE(t.IsDone());
    EXPECT_TRUE(t.Failed());
    EXPECT_FALSE(after);
    EXPECT_EQ(log().Count("task blew up", LogLevel::Error), 1);
    EXPECT_TRUE(sibling);
    EXPECT_FALSE(other.Failed());
}

TEST_F(TaskTest, WhenAllAwaitsEveryTask) {
    std::vector<Task<int>> tasks;
    std::vector<std::string> trace;
    tasks.push_back(AddLater(1, 1, &trace));
    tasks.push_back(AddLater(2, 2, &trace));
    auto all = WhenAll(std::move(tasks));
    // Both delays began when the tasks were created, so they run side by side and 0.1 s is enough
    // for the two. The results keep the order of the input tasks, not of completion.
    RunFor(0.1);
    ASSERT_TRUE(all.IsDone());
    EXPECT_EQ(all.Result(), (std::vector<int>{2, 4}));
}

TEST_F(TaskTest, CancelledDelayCompletesEarlyWithFalse) {
    CancellationSource cts;
    auto t = Delay(10000, cts.Token());
    RunFor(1);
    cts.Cancel();
    Step();
    ASSERT_TRUE(t.IsDone());
    // A delay's result tells whether it ran its full time: false here, cancelled at 1 s of 10, and
    // true below, where the default token has no source to cancel it.
    EXPECT_FALSE(t.Result());
    auto t2 = Delay(100, CancellationToken());
    RunFor(0.1);
    EXPECT_TRUE(t2.Result());
}

TEST_F(TaskTest, ManyThreadsPostingAllRunOnTheUiThread) {
    std::atomic<int> ran{0};
    bool wrongThread = false;
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            for (int k = 0; k < 100; ++k) {
                MainThread::Post([&] {
                    if (!MainThread::IsUiThread()) wrongThread = true;
                    ++ran;
                });
            }
        });
    }
    // Joining before the step makes sure that all 8 × 100 = 800 posts are queued, so a single
    // frame must run them all. The posted lambdas hold references to this test's locals and so
    // must run before it returns.
    for (auto& t : threads) t.join();
    Step();
    EXPECT_EQ(ran.load(), 800);
    EXPECT_FALSE(wrongThread);
}

}  // namespace
