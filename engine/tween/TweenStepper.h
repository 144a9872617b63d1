#pragma once
// What a tween changes. A stepper reads its start value when the tween starts (after its delay)
// and then applies the eased progress the tween hands it.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

struct StepperStart {
    bool relative = false;  // the end value is an offset from the start
    uint32_t seed = 0;      // for steppers that draw random numbers
    double duration = 0;    // of one loop, in seconds
};

class TweenStepper {
  public:
    virtual ~TweenStepper() = default;
    virtual void Capture(const StepperStart& start) = 0;
    // `eased` is the eased progress (0 at the start, 1 at the end, outside for overshooting curves).
    virtual void Apply(float eased) = 0;
};

namespace tween_math {
inline float Lerp(float a, float b, float t) { return t == 1 ? b : a + (b - a) * t; }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline float Add(float a, float b) { return a + b; }
inline Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
inline Vec3 Add(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
}  // namespace tween_math

// Moves a value from where it is when the tween starts to `end` (or by `end`, when relative).
template <class V>
class ValueStepper : public TweenStepper {
  public:
    ValueStepper(std::function<V()> get, std::function<void(V)> set, V end)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {}

    void Capture(const StepperStart& start) override {
        from_ = get_();
        to_ = start.relative ? tween_math::Add(from_, end_) : end_;
    }
    void Apply(float eased) override { set_(tween_math::Lerp(from_, to_, eased)); }

  private:
    std::function<V()> get_;
    std::function<void(V)> set_;
    V end_, from_{}, to_{};
};

// Shakes a 2D value around where it is when the tween starts and brings it back there at the end.
// The shake visits vibrato-per-second random points; each turns away from the previous one by
// 180 degrees give or take `randomness`, and with fade-out the points close in on the start.
// A 1D shake (rotation) uses the x axis only.
class ShakeStepper : public TweenStepper {
  public:
    ShakeStepper(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 strength, int vibrato,
                 float randomness, bool fadeOut);
    void Capture(const StepperStart& start) override;
    void Apply(float eased) override;

    const std::vector<Vec2>& points() const { return points_; }

  private:
    std::function<Vec2()> get_;
    std::function<void(Vec2)> set_;
    Vec2 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    Vec2 origin_;
    std::vector<Vec2> points_;  // offsets from the origin; the first and last are zero
};

}  // namespace engine
