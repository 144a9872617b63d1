// The factories of Tween: each builds the stepper for one property of one target.
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/TweenStepper.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// A stepper on a field of a component, reached through a Handle so a destroyed target is never
// touched.
template <class C, class V, class Get, class Set>
std::unique_ptr<TweenStepper> FieldStepper(C& target, V end, Get get, Set set) {
    // Both closures copy this handle instead of holding a reference to target, which may be
    // destroyed while the tween still runs.
    Handle<C> h(&target);
    return std::make_unique<ValueStepper<V>>(
        [h, get]() -> V {
            if (auto* c = h.Get()) return get(*c);
            return V{};
        },
        [h, set](V v) {
            if (auto* c = h.Get()) set(*c, v);
        },
        end);
}

}  // namespace

// Shared last step of the property factories and of To. The runner owns the tween from here on and
// drops it after the step in which it is no longer running, so the returned reference is for
// chaining setup calls, not for keeping.
Tween& Tween::Make(std::unique_ptr<TweenStepper> stepper, double duration, Object* target) {
    auto t = std::make_shared<Tween>(Token{});
    t->stepper_ = std::move(stepper);
    // A negative duration becomes 0, so -0.5 gives a tween of no length. NaN ends up as 0 too,
    // because 0.0 is the first argument of max.
    t->duration_ = std::max(0.0, duration);
    // Kill and CountFor find a tween through its target. To passes none, so its tweens begin
    // unattached.
    if (target) t->SetTarget(*target);
    // Add comes last because it ends the tween on the spot once the runner has shut down.
    return TweenRunner::Current().Add(std::move(t));
}

Tween& Tween::Move(RectTransform& rect, Vec2 to, double duration) {
    return Make(FieldStepper(
                    rect, to, [](RectTransform& r) { return r.anchoredPosition; },
                    [](RectTransform& r, Vec2 v) { r.anchoredPosition = v; }),
                duration, &rect);
}

// Writes x alone, so it can run beside MoveY on the same rect. From {10, 20} with x = 110, an
// eased progress of 0.5 gives {60, 20}.
Tween& Tween::MoveX(RectTransform& rect, float x, double duration) {
    return Make(FieldStepper(
                    rect, x, [](RectTransform& r) { return r.anchoredPosition.x; },
                    [](RectTransform& r, float v) { r.anchoredPosition.x = v; }),
                duration, &rect);
}

Tween& Tween::MoveY(RectTransform& rect, float y, double duration) {
    return Make(FieldStepper(
                    rect, y, [](RectTransform& r) { return r.anchoredPosition.y; },
                    [](RectTransform& r, float v) { r.anchoredPosition.y = v; }),
                duration, &rect);
}

// Uniform scale: z is driven to the same value as x and y.
Tween& Tween::Scale(RectTransform& rect, float to, double duration) {
    return Scale(rect, Vec3{to, to, to}, duration);
}

Tween& Tween::Scale(RectTransform& rect, Vec3 to, double duration) {
    return Make(FieldStepper(
                    rect, to, [](RectTransform& r) { return r.localScale; },
                    [](RectTransform& r, Vec3 v) { r.localScale = v; }),
                duration, &rect);
}

// Interpolates the plain number and does not look for the shorter way round: from 350 to 10 it
// passes 180 at the middle.
Tween& Tween::Rotate(RectTransform& rect, float z, double duration) {
    return Make(FieldStepper(
                    rect, z, [](RectTransform& r) { return r.localRotation; },
                    [](RectTransform& r, float v) { r.localRotation = v; }),
                duration, &rect);
}

Tween& Tween::Size(RectTransform& rect, Vec2 to, double duration) {
    return Make(FieldStepper(
                    rect, to, [](RectTransform& r) { return r.sizeDelta; },
                    [](RectTransform& r, Vec2 v) { r.sizeDelta = v; }),
                duration, &rect);
}

// Changes the group's own alpha, which EffectOn multiplies into everything below it.
Tween& Tween::Fade(AlphaGroup& group, float to, double duration) {
    return Make(
        FieldStepper(
            group, to, [](AlphaGroup& g) { return g.alpha; }, [](AlphaGroup& g, float v) { g.alpha = v; }),
        duration, &group);
}

// Leaves red, green and blue alone, unlike ColorTo, which writes alpha as well. If both run on one
// graphic, the one added later writes last in each step and decides the alpha.
Tween& Tween::Fade(Graphic& graphic, float to, double duration) {
    return Make(
        FieldStepper(
            graphic, to, [](Graphic& g) { return g.color.a; }, [](Graphic& g, float v) { g.color.a = v; }),
        duration, &graphic);
}

Tween& Tween::ColorTo(Graphic& graphic, Color to, double duration) {
    return Make(
        FieldStepper(
            graphic, to, [](Graphic& g) { return g.color; }, [](Graphic& g, Color v) { g.color = v; }),
        duration, &graphic);
}

// Takes no end value, since the shake returns to where it began. The handle check is written out
// here because FieldStepper builds only ValueSteppers.
Tween& Tween::ShakePosition(RectTransform& rect, double duration, Vec2 strength, int vibrato,
                            float randomness, bool fadeOut) {
    Handle<RectTransform> h(&rect);
    auto stepper = std::make_unique<ShakeStepper>(
        [h] {
            auto* r = h.Get();
            return r ? r->anchoredPosition : Vec2{};
        },
        [h](Vec2 v) {
            if (auto* r = h.Get()) r->anchoredPosition = v;
        },
        strength, vibrato, randomness, fadeOut);
    return Make(std::move(stepper), duration, &rect);
}

// ShakeStepper works on Vec2, so the rotation travels in x: a rotation of 30 is read as {30, 0},
// the y strength is 0, and only v.x is written back.
Tween& Tween::ShakeRotation(RectTransform& rect, double duration, float strength, int vibrato,
                            float randomness, bool fadeOut) {
    Handle<RectTransform> h(&rect);
    auto stepper = std::make_unique<ShakeStepper>(
        [h] {
            auto* r = h.Get();
            return Vec2{r ? r->localRotation : 0.f, 0};
        },
        [h](Vec2 v) {
            if (auto* r = h.Get()) r->localRotation = v.x;
        },
        Vec2{strength, 0}, vibrato, randomness, fadeOut);
    return Make(std::move(stepper), duration, &rect);
}

// The getter is first called when the tween starts, not here. No Handle guards these callbacks, so
// whatever they capture must outlive the tween or be checked inside them.
Tween& Tween::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                 double duration) {
    return Make(std::make_unique<ValueStepper<float>>(std::move(getter), std::move(setter), end), duration,
                nullptr);
}

Tween& Tween::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, double duration) {
    return Make(std::make_unique<ValueStepper<Vec2>>(std::move(getter), std::move(setter), end), duration,
                nullptr);
}

// Alpha is interpolated with the other channels and nothing is clamped: a channel going from 0 to
// 1 reaches 1.1 when an overshooting curve hands in 1.1.
Tween& Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                 double duration) {
    return Make(std::make_unique<ValueStepper<Color>>(std::move(getter), std::move(setter), end), duration,
                nullptr);
}

// A sequence has no stepper or target of its own. Tweens that become its steps get a parent, after
// which the runner skips them and advances just the sequence.
Tween& Tween::Sequence() {
    auto t = std::make_shared<Tween>(Token{});
    t->isSequence_ = true;
    return TweenRunner::Current().Add(std::move(t));
}

// Returns how many tweens were killed. Steps inside a sequence are passed over, because a tween
// with a parent does not count as running.
int Tween::Kill(Object& target, bool complete) { return TweenRunner::Current().Kill(target, complete); }
int Tween::KillAll(bool complete) { return TweenRunner::Current().KillAll(complete); }
int Tween::ActiveCount() { return TweenRunner::Current().ActiveCount(); }
int Tween::CountFor(Object& target) { return TweenRunner::Current().CountFor(target); }
// Reaches Random directly, so unlike the calls above it does not create a runner.
void Tween::SetRandomSeed(uint32_t seed) { TweenRunner::SetRandomSeed(seed); }

}  // namespace engine
