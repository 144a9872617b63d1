#pragma once
#include "engine/core/Geometry.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// A finger on the screen as behaviours read it during a frame (reference-screen coordinates).
struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  // since the previous frame
    Vec2 rawPosition;    // where it went down
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

}  // namespace engine
