#pragma once
#include <cstdint>

namespace engine {

// The frame clock. In a live run it follows the machine's monotonic clock; under test it is
// virtual and moves only when the test steps frames. Values are those of the current frame.
struct Time {
    static inline double time = 0;               // scaled seconds since start
    static inline double deltaTime = 0;          // scaled seconds of this frame
    static inline double unscaledTime = 0;       // seconds since start, ignoring timeScale
    static inline double unscaledDeltaTime = 0;  // seconds of this frame, ignoring timeScale
    static inline double timeScale = 1;
    static inline double realtimeSinceStartup = 0;
    static inline int64_t frameCount = 0;
    static inline int targetFrameRate = 60;

    // Exact unscaled time in nanoseconds; timers compare against it so that a wait of 6 s ends at
    // exactly 6 s of stepped time.
    static inline int64_t unscaledNanos = 0;
    static inline int64_t scaledNanos = 0;

    static void Reset() {
        time = deltaTime = unscaledTime = unscaledDeltaTime = realtimeSinceStartup = 0;
        timeScale = 1;
        frameCount = 0;
        targetFrameRate = 60;
        unscaledNanos = scaledNanos = 0;
    }
};

}  // namespace engine
