/*
 * Moves the runtime forward one Tick at a time for commands that wait. RunFor repeats Step until
 * the unscaled clock reaches its target. VirtualStepper ticks by a set frame length after giving
 * outside work a chance to report, while LiveStepper ticks by measured time and then idles until
 * the next frame is due.
 */
#include "engine/automation/FrameStepper.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/MainThread.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine::automation {
namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

bool FrameStepper::RunFor(double seconds) {
    // A fixed target in nanoseconds, so a wait ends on time: 0.02 s at 1/60 s a frame runs one
    // full frame and one of about 0.0033 s. A negative wait runs none.
    const int64_t target = Time::unscaledNanos + std::llround(std::max(0.0, seconds) * 1e9);
    while (Time::unscaledNanos < target) {
        if (!Step(static_cast<double>(target - Time::unscaledNanos) / 1e9)) return false;
    }
    return true;
}

bool VirtualStepper::Step(double atMost) {
    if (keepRunning_ && !keepRunning_()) return false;
    using namespace std::chrono;
    auto realStart = steady_clock::now();
    while (MainThread::ExternalInFlight() > 0 && !MainThread::HasPending() &&
           duration<double>(steady_clock::now() - realStart).count() < realWaitLimit_) {
        // Waits in slices of 10 ms so that a stop request is noticed meanwhile.
        MainThread::WaitForPost(milliseconds(10));
        if (keepRunning_ && !keepRunning_()) return false;
    }
    Runtime::Current().Tick(std::min(frame_, atMost));
    return true;
}

LiveStepper::LiveStepper(std::function<bool()> pump, std::function<bool()> keepRunning)
    : pump_(std::move(pump)), keepRunning_(std::move(keepRunning)) {}

bool LiveStepper::Step(double) {
    if (gone_ || (keepRunning_ && !keepRunning_())) return false;
    double start = SteadySeconds();
    // The first frame has no earlier one to measure from and takes the nominal length.
    double dt = last_ < 0 ? 1.0 / std::max(1, Time::targetFrameRate) : start - last_;
    last_ = start;
    // After a stall of 2 s the frame still advances by only 0.25 s.
    Runtime::Current().Tick(std::clamp(dt, 0.0, 0.25));
    if (pump_ && !pump_()) {
        gone_ = true;
        return true;  // the frame ran; the next one will not
    }
    // Idle until the next frame is due, waking early for posted work.
    double next = start + 1.0 / std::max(1, Time::targetFrameRate);
    double left = next - SteadySeconds();
    if (left > 0) MainThread::WaitForPost(std::chrono::milliseconds(static_cast<int>(left * 1000)));
    return true;
}

}  // namespace engine::automation
