/*
 * Plays tweens and sequences by moving a clock and deriving the state from it. Advance adds the
 * frame time and calls SeekTo, which splits the time into delay, pass and position within the
 * pass, and hands that position to ApplyBody. A plain tween passes an eased value to its stepper;
 * a sequence calls SeekTo on its steps, which may be sequences themselves. User callbacks run in
 * the middle of this and may kill the tween, so Dead is checked after them before going on. End is
 * the single place where a tween becomes destroyed.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/TweenStepper.h"

namespace engine {
namespace {
// Frame times are summed in floating point; a time this close to a boundary counts as on it, so a
// 0.5 s tween ends in the frame that brings the clock to 0.5 s.
constexpr double kSnap = 1e-7;
constexpr double kInfinite = std::numeric_limits<double>::infinity();
}  // namespace

Tween::~Tween() = default;

// The delay counts once, not per pass: a delay of 1 s and 3 passes of 0.5 s make 2.5 s.
double Tween::FullDuration() const {
    if (loops_ < 0) return kInfinite;
    return delay_ + duration_ * loops_;
}

// --- Configuration ------------------------------------------------------------------------------

Tween& Tween::SetDelay(double seconds) {
    delay_ = std::max(0.0, seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    // ApplyBody prefers curve_ when it is set, so an earlier custom curve must be cleared for the
    // listed ease to take effect.
    curve_ = nullptr;
    return *this;
}

Tween& Tween::SetEase(EaseFunction curve) {
    curve_ = std::move(curve);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    if (parent_ && loops_ < 0) loops_ = 1;  // a step that never ended would hold its sequence forever
    loopType_ = type;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    relative_ = relative;
    return *this;
}

Tween& Tween::SetSeed(uint32_t seed) {
    seed_ = seed;
    return *this;
}

Tween& Tween::SetTarget(Object& target) {
    target_.Reset(&target);
    auto* c = dynamic_cast<Component*>(&target);
    // Remembers the owner so that Targets also finds this tween when asked about the scene object.
    targetObject_.Reset(c && !c->IsDestroyed() ? &c->object() : nullptr);
    // Tells a target that is gone from one that was never set: both leave target_ empty.
    bound_ = true;
    return *this;
}

Tween& Tween::OnStart(Callback fn) {
    onStart_ = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(Callback fn) {
    onUpdate_ = std::move(fn);
    return *this;
}

Tween& Tween::OnStepComplete(Callback fn) {
    onStepComplete_ = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(Callback fn) {
    onComplete_ = std::move(fn);
    return *this;
}

// --- Sequences ----------------------------------------------------------------------------------

Tween& Tween::AddStep(double at, Tween& step) {
    if (stepper_) throw std::logic_error("only a sequence takes steps");
    if (started_ || destroyed_) throw std::logic_error("a sequence takes steps only before it starts");
    if (&step == this || step.parent_ || step.started_ || step.destroyed_) {
        throw std::logic_error("a step must be a fresh tween of its own");
    }
    for (Tween* p = this; p; p = p->parent_) {
        if (p == &step) throw std::logic_error("a sequence cannot contain itself");
    }
    auto owned = TweenRunner::Current().Detach(&step);
    if (!owned) throw std::logic_error("a step must be a running tween");
    step.parent_ = this;
    if (step.loops_ < 0) step.loops_ = 1;
    at = std::max(0.0, at);
    // Only notes the disorder; MoveSteps sorts once, before the first move.
    if (!steps_.empty() && at < steps_.back().at) stepsSorted_ = false;
    steps_.push_back({at, std::move(owned), nullptr, false});
    duration_ = std::max(duration_, at + step.FullDuration());
    return *this;
}

// After a 0.5 s step is appended at 0 and a 0.8 s step joined to it, the cursor stands at 0.8,
// where the next append goes.
Tween& Tween::Append(Tween& step) {
    double at = cursor_;
    AddStep(at, step);
    lastAppend_ = at;
    cursor_ = std::max(cursor_, at + step.FullDuration());
    return *this;
}

Tween& Tween::Join(Tween& step) {
    AddStep(lastAppend_, step);
    cursor_ = std::max(cursor_, lastAppend_ + step.FullDuration());
    return *this;
}

// Leaves the cursor alone, so a later Append may overlap the inserted step.
Tween& Tween::Insert(double at, Tween& step) { return AddStep(at, step); }

Tween& Tween::AppendInterval(double seconds) {
    if (stepper_) throw std::logic_error("only a sequence takes steps");
    cursor_ += std::max(0.0, seconds);
    // Makes an interval at the very end count towards the sequence's length.
    duration_ = std::max(duration_, cursor_);
    return *this;
}

Tween& Tween::AppendCallback(Callback fn) { return InsertCallback(cursor_, std::move(fn)); }

Tween& Tween::InsertCallback(double at, Callback fn) {
    if (stepper_) throw std::logic_error("only a sequence takes steps");
    if (started_) throw std::logic_error("a sequence takes steps only before it starts");
    at = std::max(0.0, at);
    if (!steps_.empty() && at < steps_.back().at) stepsSorted_ = false;
    steps_.push_back({at, nullptr, std::move(fn), false});
    duration_ = std::max(duration_, at);
    return *this;
}

// --- Playing ------------------------------------------------------------------------------------

Tween& Tween::Root() {
    Tween* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Asks the root, since killing any step ends the whole sequence.
bool Tween::Dead() const {
    const Tween* t = this;
    while (t->parent_) t = t->parent_;
    return t->destroyed_;
}

bool Tween::TargetGone() const {
    if (bound_) return !target_.Get();
    if (!isSequence_) return false;
    // A sequence without a target of its own ends once every step that has a target lost it.
    bool anyBound = false;
    for (auto& s : steps_) {
        if (!s.tween) continue;
        // A step with no target can still play, so it keeps the sequence alive. Callbacks do not
        // count either way.
        if (!s.tween->bound_ && !s.tween->isSequence_) return false;
        if (!s.tween->TargetGone()) return false;
        anyBound = true;
    }
    return anyBound;
}

bool Tween::Targets(const Object& target) const {
    if (bound_) {
        auto* t = target_.Get();
        if (t == &target) return true;
        if (t && targetObject_.Get() == &target) return true;
    }
    for (auto& s : steps_) {
        if (s.tween && s.tween->Targets(target)) return true;
    }
    return false;
}

// Runs once, when the delay is over. Later passes reuse the captured start value, so a restarted
// loop begins from the same place.
void Tween::Begin() {
    if (!stepper_) return;
    StepperStart start;
    start.relative = relative_;
    start.seed = seed_ ? *seed_ : TweenRunner::NextSeed();
    start.duration = duration_;
    stepper_->Capture(start);
}

// With a duration of 2 s, 0.5 s into pass 1 of a yoyo maps to 1.5 s.
double Tween::MapPass(double bodyTime, int64_t pass) const {
    return loopType_ == LoopType::Yoyo && pass % 2 == 1 ? duration_ - bodyTime : bodyTime;
}

void Tween::ApplyBody(double bodyTime) {
    if (isSequence_) {
        MoveSteps(bodyPos_, bodyTime);
    } else if (stepper_ && !TargetGone()) {
        float p = duration_ > 0 ? static_cast<float>(bodyTime / duration_) : 1.f;
        p = std::clamp(p, 0.f, 1.f);
        // A custom curve is not asked at the end: the value there is exactly 1, whatever the
        // function would return.
        float eased = curve_ ? (p >= 1 ? 1.f : curve_(p)) : Evaluate(ease_, p);
        stepper_->Apply(eased);
    }
    bodyPos_ = bodyTime;
}

void Tween::MoveSteps(double from, double to) {
    if (!stepsSorted_) {
        // Stable, so entries at the same time keep the order they were added in.
        std::stable_sort(steps_.begin(), steps_.end(),
                         [](const Step& a, const Step& b) { return a.at < b.at; });
        stepsSorted_ = true;
    }
    if (to >= from) {
        for (auto& s : steps_) {
            if (s.at > to + kSnap) break;
            if (s.tween) {
                Tween& t = *s.tween;
                double local = to - s.at;
                double full = t.FullDuration();
                // A step already at its end is left alone, so it neither sets its value again nor
                // calls OnUpdate every frame.
                if (t.started_ && t.elapsed_ >= full && local >= full) continue;
                if (t.TargetGone()) continue;
                t.SeekTo(local);
            } else if (!s.fired) {
                // Set before the call: a callback that completes the sequence re-enters this loop
                // and must not fire again.
                s.fired = true;
                if (s.callback) s.callback();
            }
            if (Dead()) return;
        }
    } else {
        // Goes from last to first, so where steps share a value the earliest one has the final
        // say. Callbacks are not called on the way back, only made ready to fire again.
        for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
            if (it->tween) {
                if (it->tween->started_ && !it->tween->TargetGone())
                    it->tween->SeekTo(std::max(0.0, to - it->at));
            } else if (it->at > to + kSnap) {
                it->fired = false;
            }
            if (Dead()) return;
        }
    }
}

// Prepares a sequence for another Restart pass. Steps stay started, so they keep their captured
// start values and do not call OnStart again.
void Tween::RewindSteps() {
    if (!isSequence_) return;
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
        if (it->tween && it->tween->started_ && !it->tween->TargetGone()) it->tween->SeekTo(0);
        it->fired = false;
    }
    bodyPos_ = 0;
}

void Tween::SeekTo(double t) {
    double full = FullDuration();
    t = std::clamp(t, 0.0, full);
    if (full - t < kSnap) t = full;
    if (!started_) {
        if (t < delay_ - kSnap) {
            elapsed_ = t;
            return;
        }
        started_ = true;
        // Captures the start value before OnStart, so a change made in that callback does not
        // shift it.
        Begin();
        if (onStart_) onStart_();
        if (Dead()) return;
    }
    double local = std::max(0.0, t - delay_);
    int64_t pass = 0;
    double body = duration_;
    if (duration_ > 0) {
        // With 3 passes of 0.5 s, 0.7 s after the delay is pass 1 at 0.2 s. At 1.5 s the division
        // gives pass 3, which is pulled back to the end of pass 2 so the tween rests at its end.
        double n = std::floor((local + kSnap) / duration_);
        pass = n > 4e18 ? int64_t(4e18) : static_cast<int64_t>(n);
        body = std::max(0.0, local - n * duration_);
        if (loops_ > 0 && pass >= loops_) {
            pass = loops_ - 1;
            body = duration_;
        }
    } else if (loops_ > 0) {
        pass = loops_ - 1;
    }
    // Very short passes in a long frame: skip whole passes (keeping yoyo's direction) rather than
    // replaying each.
    if (pass - loopIndex_ > 64) loopIndex_ += (pass - loopIndex_ - 2) & ~int64_t(1);
    // Finishes each pass that was crossed before entering the next. The last pass is not finished
    // here: its OnStepComplete comes with the completion below.
    while (loopIndex_ < pass) {
        ApplyBody(MapPass(duration_, loopIndex_));
        if (Dead()) return;
        if (onStepComplete_) onStepComplete_();
        if (Dead()) return;
        ++loopIndex_;
        if (loopType_ == LoopType::Restart) RewindSteps();
        if (Dead()) return;
    }
    // Time runs backwards only for steps of a sequence.
    while (loopIndex_ > pass) {
        ApplyBody(MapPass(0, loopIndex_));
        if (Dead()) return;
        --loopIndex_;
    }
    ApplyBody(MapPass(body, loopIndex_));
    if (Dead()) return;
    elapsed_ = t;
    if (onUpdate_) onUpdate_();
    if (Dead()) return;
    if (t >= full) {
        if (!completeFired_) {
            completeFired_ = true;
            // A step finishes while its sequence plays on, so its task is completed here rather
            // than waiting for End.
            if (done_) done_->SetResult();
            if (onStepComplete_) onStepComplete_();
            if (Dead()) return;
            if (onComplete_) onComplete_();
        }
    } else {
        completeFired_ = false;  // a step of a yoyo sequence played back before its end
    }
}

void Tween::Advance(double dt) {
    if (destroyed_ || paused_) return;
    if (TargetGone()) {
        End(false);
        return;
    }
    SeekTo(elapsed_ + std::max(0.0, dt));
    // The plain comparison works because SeekTo snaps a time close to the end onto it.
    if (!destroyed_ && elapsed_ >= FullDuration()) End(true);
}

void Tween::Kill(bool complete) {
    if (parent_) {
        Root().Kill(complete);
        return;
    }
    if (destroyed_ || ending_) return;
    // Set before seeking, because the callbacks run by SeekTo may call Kill again.
    ending_ = true;
    complete = complete && !TargetGone();
    if (complete) {
        // Gives an endless tween a finite end: in pass 3 it becomes 4 passes. The cap keeps the
        // count within int.
        if (loops_ < 0) loops_ = static_cast<int>(std::min<int64_t>(loopIndex_ + 1, 1 << 30));
        SeekTo(FullDuration());
    }
    End(complete);
}

// Calls no callbacks. Steps that had reached their end count as completed even when the sequence
// was killed.
void Tween::End(bool completed) {
    if (destroyed_) return;
    destroyed_ = true;
    completed_ = completed;
    if (done_) {
        if (completed) {
            done_->SetResult();
        } else {
            done_->Abandon();
        }
    }
    for (auto& s : steps_) {
        if (s.tween) s.tween->End(s.tween->completeFired_);
    }
}

// The source is made on first request and shared by later calls; after the tween has ended it is
// settled at once.
Task<void> Tween::AsTask() {
    if (!done_) {
        done_.emplace();
        if (destroyed_) {
            if (completed_) {
                done_->SetResult();
            } else {
                done_->Abandon();
            }
        }
    }
    return done_->GetTask();
}

}  // namespace engine
