#pragma once
// The frame loop. Tick(dt) runs one frame in this order: advance the clocks; fire due timers and
// run the main-thread queue (network completions, posted callbacks, task continuations); Start
// for behaviours enabled since the last frame; Update of every active behaviour in creation
// order; resume routines whose wait is over; step tweens and animators; LateUpdate; layout;
// finish destroys; draw.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Behaviour;
class Component;

class Runtime {
  public:
    // Shutdown hooks run once when the runtime shuts down, after every object is destroyed and
    // before the last queued continuations are drained, so systems can end their work cleanly.
    enum class Phase { Animate, Layout, Draw, Shutdown };

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* TryCurrent();

    Scene& scene() { return scene_; }

    void Tick(double dt);
    // Runs frames against the machine's monotonic clock at Time::targetFrameRate until
    // `keepRunning` says no.
    void RunLive(const std::function<bool()>& keepRunning);
    bool liveClock() const { return liveClock_; }

    // Per-frame work of the engine's own systems (tweens, animators, layout, drawing).
    int AddHook(Phase phase, std::function<void()> fn);
    void RemoveHook(int id);
    void RunHooks(Phase phase);

    // Calls `fn` in the first frame whose unscaled time reaches `deadlineNanos`.
    int AddTimer(int64_t deadlineNanos, std::function<void()> fn);
    void RemoveTimer(int id);
    size_t TimerCount() const { return timers_.size(); }

    // Tells every active behaviour that the app goes to the background (true) or comes back;
    // going to the background then runs the pause listeners (the stores flush their writes).
    void SetApplicationPause(bool paused);
    void SetApplicationFocus(bool focused);
    // Process-wide: `fn` runs each time an app is paused, after its behaviours have heard it.
    static void AddPauseListener(std::function<void()> fn);

    // Calls fn, logging and containing anything it throws.
    static void Guard(const char* what, const std::function<void()>& fn);

    // The scene tree's entries into the frame loop: a new behaviour joins the Update order, an
    // enabled one gets its Start before the next Update, and destroyed objects and components
    // leave the tree at the end of the frame.
    void AddBehaviour(Behaviour* b) { behaviours_.push_back(b); }
    void QueueStart(Behaviour* b) { pendingStart_.push_back(b); }
    void QueueDestroy(std::shared_ptr<SceneObject> obj);
    void QueueDestroy(Component& c);

  private:
    void AdvanceClocks(double dt);
    void FireTimers();
    void RunStarts();
    void RunUpdates(bool late);
    void RunRoutines();
    void FinishDestroys();
    void Shutdown();

    Scene scene_;
    std::vector<Behaviour*> behaviours_;  // creation order; destroyed entries dropped each frame
    std::vector<Behaviour*> pendingStart_;
    std::vector<std::shared_ptr<SceneObject>> pendingDestroy_;
    std::vector<SceneObject*> pendingComponentRemoval_;
    bool behavioursDirty_ = false;

    struct Timer {
        int id;
        std::function<void()> fn;
    };
    std::multimap<int64_t, Timer> timers_;
    int nextTimerId_ = 1;

    struct Hook {
        int id;
        Phase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;

    bool liveClock_ = false;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace engine
