#include <memory>
#include <optional>
#include <string>

#include "engine/core/Task.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class TaskSourceTest : public testing_support::EngineTest {};

// The producer may outlive the task it completed (a network thread keeps its request record until
// after the result is delivered); its shared state must stay valid until the last holder lets go.
// Freed too early, this reads freed memory: the sanitizer build is the one that fails it.
TEST_F(TaskSourceTest, AProducerKeptPastTheResumeOfItsTaskStaysValid) {
    auto source = std::make_unique<TaskSource<std::string>>();
    Task<std::string> task = source->GetTask();
    source->SetResult(std::string(100, 'r'));
    ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }));
    EXPECT_EQ(task.Result(), std::string(100, 'r'));
    source.reset();
}

TEST_F(TaskSourceTest, ATaskEndsOnceByItsFirstResultByAbandonOrWhenItsLastSourceGoes) {
    enum class End { Result, Abandon, Drop, DropOneOfTwoCopies };
    struct Case {
        const char* what;
        End end;
        std::optional<int> value;  // the task's value; none: it ended without one
    };
    for (auto c : {Case{"result", End::Result, 7}, Case{"abandoned", End::Abandon, std::nullopt},
                   Case{"dropped", End::Drop, std::nullopt},
                   Case{"a copy still held", End::DropOneOfTwoCopies, 5}}) {
        SCOPED_TRACE(c.what);
        std::optional<TaskSource<int>> source(std::in_place);
        std::optional<TaskSource<int>> copy;
        Task<int> task = source->GetTask();
        switch (c.end) {
            case End::Result:
                EXPECT_TRUE(source->SetResult(7));
                break;
            case End::Abandon:
                source->Abandon();
                break;
            case End::Drop:
                source.reset();
                break;
            case End::DropOneOfTwoCopies:
                copy = *source;
                source.reset();
                StepFrames(2);
                EXPECT_FALSE(task.IsDone()) << "the copy can still complete it";
                EXPECT_TRUE(copy->SetResult(5));
                break;
        }
        // Whatever ended it, a later result changes nothing.
        for (auto* still : {&source, &copy}) {
            if (*still) {
                EXPECT_FALSE((*still)->SetResult(9));
            }
        }
        ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }, 1));
        EXPECT_EQ(task.Failed(), !c.value);
        if (c.value) {
            EXPECT_EQ(task.Result(), *c.value);
        }
    }
    EXPECT_EQ(log().Count("unhandled", LogLevel::Error), 0) << "a task ended without a result ends quietly";
}

}  // namespace
