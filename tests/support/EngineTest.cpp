/*
 * Gives a test its own runtime, data folder, fixed clock and empty device script, then moves it
 * forward frame by frame. All stepping goes through Step, which ticks the runtime; RunUntil also
 * watches the main thread's queue for results from outside. The folder root, clock and script are
 * set through static calls, so only one harness should be alive at a time.
 */
#include "support/EngineTest.h"

#include <unistd.h>
#include <chrono>
#include <cstdlib>

#include <filesystem>
#include <random>

#include "engine/core/MainThread.h"
#include "engine/device/Script.h"
#include "engine/storage/DataFolder.h"

namespace testing_support {

Harness::Harness() {
    engine::Log::SetConsoleEnabled(std::getenv("VELMOR_LOG") != nullptr);
    runtime_ = std::make_unique<engine::Runtime>();
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               ("velmor-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    dataFolder_ = dir.string();
    engine::DataFolder::SetRoot(dir);
    engine::Clock::UseSystem();
    engine::Clock::SetZone("UTC");
    engine::Clock::SetLocal("2026-03-02 10:00:00");  // a Monday
    engine::device::Script::Reset();                 // a fresh phone: nothing scripted, nothing asked
}

Harness::~Harness() {
    engine::device::Script::Reset();  // joins the share sheet's threads; the runtime drains their posts
    runtime_.reset();
    engine::Clock::UseSystem();
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataFolder_, ec);
}

void Harness::Step(double dt) { runtime_->Tick(dt); }

void Harness::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void Harness::RunFor(double seconds) {
    int64_t target = engine::Time::unscaledNanos + static_cast<int64_t>(seconds * 1e9 + 0.5);
    // Adding 0.5 rounds to the nearest nanosecond, as the cast truncates: a frame is 16,666,667
    // ns, so 0.04 s runs as two full frames and one of 6,666,666 ns.
    const int64_t frame = static_cast<int64_t>(kFrame * 1e9 + 0.5);
    while (engine::Time::unscaledNanos < target) {
        int64_t left = target - engine::Time::unscaledNanos;
        Step(static_cast<double>(std::min(left, frame)) / 1e9);
    }
}

bool Harness::RunUntil(const std::function<bool()>& cond, double limitSeconds) {
    using namespace std::chrono;
    const auto realLimit = seconds(60);
    auto realStart = steady_clock::now();
    double elapsed = 0;
    while (true) {
        if (cond()) return true;
        // Tested after the condition, so a condition met by the last frame still counts, and a
        // limit of 0 checks once without stepping.
        if (elapsed >= limitSeconds) return false;
        bool waitingOutside = engine::MainThread::ExternalInFlight() > 0 && !engine::MainThread::HasPending();
        // Waiting leaves `elapsed` alone, so slow outside work doesn't use up the virtual limit.
        // After 60 real seconds frames run regardless, which lets that limit end the loop.
        if (waitingOutside && steady_clock::now() - realStart < realLimit) {
            engine::MainThread::WaitForPost(milliseconds(10));
            if (!engine::MainThread::HasPending() && engine::MainThread::ExternalInFlight() > 0) continue;
        }
        Step();
        elapsed += kFrame;
    }
}

}  // namespace testing_support
