/*
 * Shakes a 2D value along a path of random offsets fixed when the tween starts. Capture reads the
 * origin and builds the points from the seed; Apply then only interpolates between them, so it can
 * be called for any progress in any order.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/tween/TweenStepper.h"

namespace engine {

ShakeStepper::ShakeStepper(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 strength,
                           int vibrato, float randomness, bool fadeOut)
    : get_(std::move(get)),
      set_(std::move(set)),
      strength_(strength),
      vibrato_(std::max(1, vibrato)),
      randomness_(std::clamp(randomness, 0.f, 180.f)),
      fadeOut_(fadeOut) {}

void ShakeStepper::Capture(const StepperStart& start) {
    origin_ = get_();
    // A seed repeats on every platform (see Random).
    Random rng(start.seed);
    auto unit = [&rng] { return rng.Value(); };
    // 10 shakes per second over 0.5 s give 5 segments and 6 points; the minimum of 2 leaves at
    // least one point off the origin.
    int segments = std::max(2, static_cast<int>(std::lround(vibrato_ * start.duration)));
    constexpr float kDegrees = std::numbers::pi_v<float> / 180;
    points_.assign(1, Vec2{});
    float angle = unit() * 360;
    for (int i = 1; i < segments; ++i) {
        // With 5 segments the inner points fade by 0.8, 0.6, 0.4 and 0.2.
        float scale = fadeOut_ ? static_cast<float>(segments - i) / segments : 1.f;
        points_.push_back({std::cos(angle * kDegrees) * strength_.x * scale,
                           std::sin(angle * kDegrees) * strength_.y * scale});
        // Turns to the opposite side, give or take randomness_ degrees. Changing the number or
        // order of draws changes the shake a seed gives.
        angle += 180 + (unit() * 2 - 1) * randomness_;
    }
    points_.push_back(Vec2{});
}

void ShakeStepper::Apply(float eased) {
    if (points_.size() < 2) return;
    float segments = static_cast<float>(points_.size() - 1);
    float x = std::clamp(eased, 0.f, 1.f) * segments;
    // At progress 1, x equals the segment count; the cap keeps i + 1 in range and f becomes 1,
    // landing on the closing zero offset.
    size_t i = std::min(static_cast<size_t>(x), points_.size() - 2);
    float f = x - static_cast<float>(i);
    set_(origin_ + tween_math::Lerp(points_[i], points_[i + 1], f));
}

}  // namespace engine
