#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class TaskSourceTest : public testing_support::EngineTest {};

// The producer may outlive the task it completed (a network thread keeps its request record until
// after the result is delivered); its shared state must stay valid until the last holder lets go.
TEST_F(TaskSourceTest, AProducerKeptPastTheResumeOfItsTaskStaysValid) {
    auto source = std::make_unique<TaskSource<std::string>>();
    Task<std::string> task = source->GetTask();
    source->SetResult(std::string(100, 'r'));
    ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }));
    EXPECT_EQ(task.Result(), std::string(100, 'r'));
    source.reset();
}

}  // namespace
