#pragma once
// The shared test harness: a fresh runtime on a virtual frame clock, a fixed calendar, a fresh
// device (engine::device::Script reset) and a log capture. Tests step frames with RunFor and RunUntil;
// nothing sleeps.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

namespace testing_support {

class Harness {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    Harness();
    ~Harness();

    engine::Runtime& runtime() { return *runtime_; }
    // A fresh persistent data folder for this test, removed afterwards.
    const std::string& dataFolder() const { return dataFolder_; }
    engine::Scene& scene() { return runtime_->scene(); }

    // One frame of `dt` seconds.
    void Step(double dt = kFrame);
    void StepFrames(int frames);
    // Runs frames until exactly `seconds` of virtual time have passed (the last frame is shortened).
    void RunFor(double seconds);
    // Runs frames until `cond` holds or `limitSeconds` of virtual time have passed. While outside
    // work (HTTP, files) is in flight and nothing is queued yet, it waits in real time for it
    // instead of moving the virtual clock. Returns whether `cond` held.
    bool RunUntil(const std::function<bool()>& cond, double limitSeconds = 10);
    // Runs frames until `task` ends and gives its value. A task that does not end within
    // `limitSeconds` of virtual time, or ends by an exception, fails the test and gives T{}.
    template <class T>
    T Await(engine::Task<T> task, double limitSeconds = 30) {
        EXPECT_TRUE(RunUntil([&] { return task.IsDone(); }, limitSeconds)) << "the task did not end";
        EXPECT_FALSE(task.Failed()) << "the task ended by an exception";
        if (!task.IsDone() || task.Failed()) return T{};
        return task.Result();
    }

    engine::LogCapture log;

  private:
    std::unique_ptr<engine::Runtime> runtime_;
    std::string dataFolder_;
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { harness_ = std::make_unique<Harness>(); }
    void TearDown() override { harness_.reset(); }

    Harness& harness() { return *harness_; }
    engine::Runtime& runtime() { return harness_->runtime(); }
    engine::Scene& scene() { return harness_->scene(); }
    engine::LogCapture& log() { return harness_->log; }
    void Step(double dt = Harness::kFrame) { harness_->Step(dt); }
    void StepFrames(int n) { harness_->StepFrames(n); }
    void RunFor(double seconds) { harness_->RunFor(seconds); }
    bool RunUntil(const std::function<bool()>& cond, double limit = 10) {
        return harness_->RunUntil(cond, limit);
    }
    template <class T>
    T Await(engine::Task<T> task, double limit = 30) {
        return harness_->Await(std::move(task), limit);
    }

  private:
    std::unique_ptr<Harness> harness_;
};

}  // namespace testing_support
