#pragma once
// How the automation channel moves time: one frame at a time, on a virtual clock (headless runs)
// or on the machine's clock (a live window). Commands that wait run frames through it.
#include <functional>
#include <limits>

namespace engine::automation {

class FrameStepper {
  public:
    virtual ~FrameStepper() = default;
    // Runs one frame of at most `atMost` seconds (a virtual clock shortens the frame; a live
    // clock cannot). False once the phone is gone (its window closed, a stop was requested) and
    // no frame ran.
    virtual bool Step(double atMost = std::numeric_limits<double>::infinity()) = 0;
    // Runs frames until `seconds` of frame time have passed; false when the phone went away.
    bool RunFor(double seconds);
};

// Headless: frames of 1/60 s (or `frameSeconds`) on the runtime's virtual clock. Before each frame, while
// outside work (HTTP, file writes) is in flight and has posted nothing yet, it waits for it in real time
// instead of moving the clock, so a script's waits do not outrun the services it talks to.
class VirtualStepper : public FrameStepper {
  public:
    static constexpr double kFrame = 1.0 / 60.0;
    // `keepRunning` (optional) is asked before every frame: a stop request ends the run. Outside
    // work is waited for up to `realWaitLimitSeconds` before a frame runs regardless.
    explicit VirtualStepper(double frameSeconds = kFrame, std::function<bool()> keepRunning = nullptr,
                            double realWaitLimitSeconds = 30)
        : frame_(frameSeconds > 0 ? frameSeconds : kFrame),
          keepRunning_(std::move(keepRunning)),
          realWaitLimit_(realWaitLimitSeconds) {}
    bool Step(double atMost = std::numeric_limits<double>::infinity()) override;

  private:
    double frame_;
    std::function<bool()> keepRunning_;
    double realWaitLimit_;
};

// Live: frames follow the machine's monotonic clock at Time::targetFrameRate, idling between
// frames (woken early by posted work). `pump` runs after every frame (a window's events) and
// ends the run when it returns false.
class LiveStepper : public FrameStepper {
  public:
    explicit LiveStepper(std::function<bool()> pump = nullptr, std::function<bool()> keepRunning = nullptr);
    bool Step(double atMost = std::numeric_limits<double>::infinity()) override;

  private:
    std::function<bool()> pump_;
    std::function<bool()> keepRunning_;
    double last_ = -1;  // seconds on the steady clock at the previous frame
    bool gone_ = false;
};

}  // namespace engine::automation
