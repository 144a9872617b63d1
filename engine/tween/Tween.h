#pragma once
// Tweens: a value of a scene object moving from where it is to where it should be over a time,
// on an easing curve. Each factory starts one and returns it; configure it with chained calls:
//
//     engine::Tween::MoveY(sheet, -2500, 0.5).SetEase(engine::Ease::OutSine).OnComplete([h] { ... });
//
// A tween starts in the next frame's animation step (or after its delay), reading its start
// value then, so it runs "from wherever the object is" to the end value. It is bound to its
// target: once the target is destroyed the tween ends quietly, with no callback. The frame loop
// owns every tween; keep an engine::Handle<Tween> to refer to one later (it reads empty once the
// tween has ended). A sequence is a tween made of other tweens, intervals and callbacks.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenStepper.h"

namespace engine {

class AlphaGroup;
class Graphic;
class RectTransform;
class SceneObject;
class TweenRunner;

class Tween : public Object {
    struct Token {};

  public:
    enum class LoopType { Restart, Yoyo };
    using Callback = std::function<void()>;

    // --- Starting tweens -------------------------------------------------------------------
    // Anchored position, both axes or one.
    static Tween& Move(RectTransform& rect, Vec2 to, double duration);
    static Tween& MoveX(RectTransform& rect, float x, double duration);
    static Tween& MoveY(RectTransform& rect, float y, double duration);
    static Tween& Scale(RectTransform& rect, float to, double duration);
    static Tween& Scale(RectTransform& rect, Vec3 to, double duration);
    // Rotation about z, in degrees, without wrapping (-360 turns once).
    static Tween& Rotate(RectTransform& rect, float z, double duration);
    static Tween& Size(RectTransform& rect, Vec2 to, double duration);
    static Tween& Fade(AlphaGroup& group, float to, double duration);
    static Tween& Fade(Graphic& graphic, float to, double duration);
    static Tween& ColorTo(Graphic& graphic, Color to, double duration);
    // Shakes the anchored position and returns it to where it was. Vibrato is shakes per second,
    // randomness in degrees (0..180).
    static Tween& ShakePosition(RectTransform& rect, double duration, Vec2 strength, int vibrato = 10,
                                float randomness = 90, bool fadeOut = true);
    static Tween& ShakeRotation(RectTransform& rect, double duration, float strength = 90, int vibrato = 10,
                                float randomness = 90, bool fadeOut = true);
    // Any value through a getter and a setter. Bind it with SetTarget to end it with an object.
    static Tween& To(std::function<float()> getter, std::function<void(float)> setter, float end,
                     double duration);
    static Tween& To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                     double duration);
    static Tween& To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                     double duration);
    // An empty sequence; fill it with Append, Join, Insert, AppendInterval and AppendCallback.
    static Tween& Sequence();

    // --- Tweens by target --------------------------------------------------------------------
    // Ends every tween on `target`: for a scene object, on it or any of its components; a
    // sequence counts when one of its steps is on it. With `complete`, each jumps to its end and
    // completes first. Returns how many ended.
    static int Kill(Object& target, bool complete = false);
    static int KillAll(bool complete = false);
    // Tweens running (or waiting for their delay) in the current runtime, and those on a target.
    static int ActiveCount();
    static int CountFor(Object& target);
    // Seeds the shared engine::Random, which shakes without a seed of their own draw from.
    static void SetRandomSeed(uint32_t seed);

    // --- Configuration (each returns the tween) ------------------------------------------------
    Tween& SetDelay(double seconds);
    Tween& SetEase(Ease ease);
    Tween& SetEase(EaseFunction curve);
    // `loops` passes in all (-1: forever); Yoyo plays every second pass backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on unscaled time: keeps going while Time::timeScale is 0.
    Tween& SetUpdate(bool unscaled);
    // The end value is added to the start value.
    Tween& SetRelative(bool relative = true);
    // Fixes the random points of a shake: the same seed shakes the same way.
    Tween& SetSeed(uint32_t seed);
    // Binds the tween to an object or component: it ends quietly once that is destroyed.
    Tween& SetTarget(Object& target);
    Tween& OnStart(Callback fn);
    Tween& OnUpdate(Callback fn);
    Tween& OnStepComplete(Callback fn);
    Tween& OnComplete(Callback fn);

    // --- Sequences ---------------------------------------------------------------------------
    // A tween added to a sequence leaves the frame loop and plays as a step of the sequence, its
    // start value read when the sequence reaches it. Configure a step before adding it, and add
    // steps before the sequence starts; an endless step plays once. A sequence plays its timeline
    // linearly (each step has its own ease) and ends quietly once its own target, or else the
    // targets of all its steps that have one, are destroyed; a step whose target is gone is skipped.
    Tween& Append(Tween& step);
    // Starts together with the step appended last.
    Tween& Join(Tween& step);
    Tween& Insert(double at, Tween& step);
    Tween& AppendInterval(double seconds);
    Tween& AppendCallback(Callback fn);
    Tween& InsertCallback(double at, Callback fn);

    // --- Control -------------------------------------------------------------------------------
    // Ends the tween; with `complete` it first jumps to its end (an endless one to the end of
    // its current pass) and completes; when its target is gone it ends as killed. A step of a
    // sequence ends its whole sequence. Killing or completing a tween from its own callbacks,
    // while it is ending, does nothing more.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }
    bool IsPlaying() const { return !destroyed_ && !paused_; }
    bool IsActive() const { return !destroyed_; }
    bool IsComplete() const { return completed_; }
    // Completes when the tween completes; ends quietly (as a destroyed object's task does) when
    // the tween is killed or its target is destroyed.
    Task<void> AsTask();

    // Seconds since the tween was started, delay included.
    double Elapsed() const { return elapsed_; }
    // One pass, without the delay.
    double Duration() const { return duration_; }
    // Delay and every pass; infinite for an endless tween.
    double FullDuration() const;
    int CompletedLoops() const { return static_cast<int>(loopIndex_); }

    explicit Tween(Token) {}
    ~Tween() override;

  private:
    friend class TweenRunner;

    struct Step {
        double at = 0;
        std::shared_ptr<Tween> tween;
        Callback callback;
        bool fired = false;
    };

    static Tween& Make(std::unique_ptr<TweenStepper> stepper, double duration, Object* target);
    Tween& AddStep(double at, Tween& step);

    // The frame loop's entry: moves the tween on by `dt` seconds.
    void Advance(double dt);
    // Puts the tween in the state it has `t` seconds after it was started (either direction).
    void SeekTo(double t);
    // The state at `bodyTime` seconds into a pass (sequences move their steps there).
    void ApplyBody(double bodyTime);
    void MoveSteps(double from, double to);
    void RewindSteps();
    void Begin();
    double MapPass(double bodyTime, int64_t pass) const;
    bool Dead() const;
    bool TargetGone() const;
    bool Targets(const Object& target) const;
    void End(bool completed);
    Tween& Root();

    std::unique_ptr<TweenStepper> stepper_;
    Handle<Object> target_;
    Handle<SceneObject> targetObject_;  // the owner, when the target is a component
    bool bound_ = false;

    bool isSequence_ = false;
    std::vector<Step> steps_;
    double cursor_ = 0;      // where the next appended step goes
    double lastAppend_ = 0;  // where the last appended step went (for Join)
    bool stepsSorted_ = true;
    Tween* parent_ = nullptr;  // the sequence that owns this step

    double delay_ = 0;
    double duration_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    EaseFunction curve_;
    bool unscaled_ = false;
    bool relative_ = false;
    std::optional<uint32_t> seed_;
    bool paused_ = false;

    bool started_ = false;
    bool ending_ = false;  // Kill is under way: killing or completing it again does nothing
    bool completeFired_ = false;
    bool completed_ = false;
    double elapsed_ = 0;
    int64_t loopIndex_ = 0;
    double bodyPos_ = 0;

    Callback onStart_, onUpdate_, onStepComplete_, onComplete_;
    std::optional<TaskSource<void>> done_;
};

}  // namespace engine
