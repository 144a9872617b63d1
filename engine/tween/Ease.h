#pragma once
// Easing curves: the standard formulas, mapping progress 0..1 to an eased value that starts at 0
// and ends at 1 (Back and Elastic overshoot in between).
#include <functional>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// A curve given as a function, for eases the list does not have.
using EaseFunction = std::function<float(float)>;

// The eased value of `t` (clamped to 0..1) on curve `ease`.
float Evaluate(Ease ease, float t);

}  // namespace engine
