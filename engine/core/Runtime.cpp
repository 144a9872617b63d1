/*
 * Drives everything that happens in a frame, on a single process-wide instance. Tick moves the
 * clocks first, because timers and routine waits compare against them, then calls out to timers,
 * behaviours, routines and hooks in a fixed order. Those calls may add or destroy things while a
 * list is being walked, so the loops use indexes or detached copies, and destroyed objects are
 * only marked and queued until FinishDestroys removes them. Guard wraps the timers, hooks and
 * behaviour updates, so one that throws does not stop the rest of the frame.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Runtime* current = nullptr;
}

Runtime::Runtime() {
    // Throwing before current is set leaves the existing runtime registered, and the destructor
    // does not run for an object whose constructor threw.
    if (current) throw std::logic_error("only one runtime may exist at a time");
    current = this;
    Time::Reset();
    MainThread::Clear();
    MainThread::NextGeneration();
    MainThread::SetUiThread(std::this_thread::get_id());
    start_ = std::chrono::steady_clock::now();
}

Runtime::~Runtime() { Shutdown(); }

void Runtime::Shutdown() {
    // Objects go first, with their callbacks; then every pending timer is dropped, which ends the
    // tasks waiting on it, and the queue is drained until nothing is left to resume.
    auto roots = scene_.roots();
    for (auto& r : roots) Destroy(r.get());
    FinishDestroys();
    RunHooks(Phase::Shutdown);
    // Dropping a timer or resuming a task can create new timers and posts, so this repeats until a
    // round runs nothing and adds no timer. The bound keeps work that reposts itself from hanging
    // the shutdown.
    for (int round = 0; round < 10000; ++round) {
        // Moved out first, so that a timer added while these callbacks are being destroyed lands
        // in timers_ and not in the map being cleared.
        auto timers = std::move(timers_);
        timers_.clear();
        timers.clear();
        // Work still in flight (a request, a file write) ends its tasks now, in this runtime.
        detail::AbandonPendingSources();
        if (MainThread::RunPending() == 0 && timers_.empty()) break;
    }
    hooks_.clear();
    behaviours_.clear();
    pendingStart_.clear();
    scene_.Clear();
    // Cleared last, because the callbacks and continuations above may still ask for Current().
    current = nullptr;
}

Runtime& Runtime::Current() {
    if (!current) throw std::logic_error("no runtime");
    return *current;
}

Runtime* Runtime::TryCurrent() { return current; }

void Runtime::Guard(const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("unhandled exception in {}: {}", what, e.what());
    } catch (...) {
        Log::Error("unhandled exception in {}", what);
    }
}

void Runtime::AdvanceClocks(double dt) {
    // Written this way round so that NaN, which fails every comparison, becomes 0 along with
    // negative steps.
    if (!(dt >= 0)) dt = 0;
    // Time is summed in whole nanoseconds so that rounding errors do not build up over many
    // frames. With dt 0.02 and a time scale of 0.5, the unscaled clock gains 20,000,000 and the
    // scaled one 10,000,000.
    int64_t dn = std::llround(dt * 1e9);
    Time::unscaledNanos += dn;
    Time::scaledNanos += std::llround(static_cast<double>(dn) * Time::timeScale);
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = dt * Time::timeScale;
    Time::unscaledTime = Time::unscaledNanos / 1e9;
    Time::time = Time::scaledNanos / 1e9;
    Time::realtimeSinceStartup =
        liveClock_ ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count()
                   : Time::unscaledTime;
    ++Time::frameCount;
}

void Runtime::Tick(double dt) {
    AdvanceClocks(dt);
    FireTimers();
    MainThread::RunPending();
    RunStarts();
    RunUpdates(false);
    RunRoutines();
    RunHooks(Phase::Animate);
    RunUpdates(true);
    RunHooks(Phase::Layout);
    FinishDestroys();
    RunHooks(Phase::Draw);
}

void Runtime::RunLive(const std::function<bool()>& keepRunning) {
    liveClock_ = true;
    auto last = std::chrono::steady_clock::now();
    while (keepRunning()) {
        auto frameStart = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        // A long stall is cut to a quarter of a second, so after a 2 s freeze the clocks advance
        // by 0.25 s instead of jumping the full gap.
        Tick(std::min(dt, 0.25));
        int fps = Time::targetFrameRate > 0 ? Time::targetFrameRate : 60;
        // At 60 frames a second this is 16,666 microseconds after the frame began. It counts from
        // the start of the frame, so the time the frame took is taken off the wait.
        auto next = frameStart + std::chrono::microseconds(1000000 / fps);
        // Idle until the next frame, but wake early for posted work.
        auto now = std::chrono::steady_clock::now();
        if (next > now) {
            MainThread::WaitForPost(std::chrono::duration_cast<std::chrono::milliseconds>(next - now));
        }
    }
}

int Runtime::AddTimer(int64_t deadlineNanos, std::function<void()> fn) {
    int id = nextTimerId_++;
    // The map is ordered by deadline, and timers with equal deadlines keep the order they were
    // added in.
    timers_.emplace(deadlineNanos, Timer{id, std::move(fn)});
    return id;
}

void Runtime::RemoveTimer(int id) {
    // The map is keyed by deadline, so finding an id takes a full scan. An id that has already
    // fired is simply not found.
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->second.id == id) {
            timers_.erase(it);
            return;
        }
    }
}

void Runtime::FireTimers() {
    // Due callbacks are taken out before any runs. A timer they add waits for the next Tick even
    // if its deadline has passed, so a timer that re-adds itself cannot loop here forever.
    std::vector<std::function<void()>> due;
    while (!timers_.empty() && timers_.begin()->first <= Time::unscaledNanos) {
        due.push_back(std::move(timers_.begin()->second.fn));
        timers_.erase(timers_.begin());
    }
    for (auto& fn : due) Guard("timer", fn);
}

int Runtime::AddHook(Phase phase, std::function<void()> fn) {
    int id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(fn)});
    return id;
}

void Runtime::RemoveHook(int id) {
    for (auto& h : hooks_) {
        // Only emptied, not erased: RunHooks may be walking the list by index, and an erase would
        // make it skip an entry. RunHooks sweeps the empty ones out afterwards.
        if (h.id == id) h.fn = nullptr;
    }
}

void Runtime::RunHooks(Phase phase) {
    for (size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
        // Copied because the hook may add hooks, which can reallocate the list, or remove itself,
        // which would clear the function while it runs.
        auto fn = hooks_[i].fn;
        Guard("frame hook", fn);
    }
    std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

void Runtime::QueueDestroy(std::shared_ptr<SceneObject> obj) {
    pendingDestroy_.push_back(std::move(obj));
    behavioursDirty_ = true;
}

void Runtime::QueueDestroy(Component& c) {
    if (c.owner()) pendingComponentRemoval_.push_back(c.owner());
    behavioursDirty_ = true;
}

void Runtime::RunStarts() {
    // Detached first, so a behaviour queued during these calls gets its Start in the next Tick.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto* b : pending) {
        if (!b->IsDestroyed()) b->RunStart();
    }
}

void Runtime::RunUpdates(bool late) {
    // The count is fixed up front: behaviours created during the pass are appended past it and
    // wait for a later one. Entries are not erased before FinishDestroys, so the indexes stay
    // right.
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b->started() || !b->isActiveAndEnabled()) continue;
        if (late) {
            Guard("LateUpdate", [b] { b->LateUpdate(); });
        } else {
            Guard("Update", [b] { b->Update(); });
        }
    }
}

void Runtime::RunRoutines() {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b->IsDestroyed() || b->RoutineCount() == 0) continue;
        b->StepRoutines();
    }
}

void Runtime::FinishDestroys() {
    if (behavioursDirty_) {
        // The lists hold raw pointers, so destroyed behaviours must leave them while their objects
        // still exist, before `dead` is released below.
        std::erase_if(behaviours_, [](Behaviour* b) { return b->IsDestroyed(); });
        std::erase_if(pendingStart_, [](Behaviour* b) { return b->IsDestroyed(); });
        behavioursDirty_ = false;
    }
    auto comps = std::move(pendingComponentRemoval_);
    pendingComponentRemoval_.clear();
    // Runs before the queued objects are released, since these owners are raw pointers and may be
    // among them.
    for (auto* o : comps) o->RemoveDestroyedComponents();
    auto dead = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& o : dead) o->LeaveTree();
    // `dead` releases the objects here (unless a bound task still holds one).
}

namespace {

std::mutex pauseListenersMutex;
std::vector<std::function<void()>>& PauseListeners() {
    static auto* listeners = new std::vector<std::function<void()>>();  // lives to the very end
    return *listeners;
}

}  // namespace

void Runtime::AddPauseListener(std::function<void()> fn) {
    std::lock_guard lock(pauseListenersMutex);
    PauseListeners().push_back(std::move(fn));
}

void Runtime::SetApplicationPause(bool paused) {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->isActiveAndEnabled())
            Guard("OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
    }
    if (!paused) return;
    std::vector<std::function<void()>> listeners;
    {
        std::lock_guard lock(pauseListenersMutex);
        // Copied under the lock and run outside it, so a listener can call AddPauseListener
        // without deadlocking.
        listeners = PauseListeners();
    }
    for (const auto& fn : listeners) Guard("pause listener", fn);
}

void Runtime::SetApplicationFocus(bool focused) {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->isActiveAndEnabled())
            Guard("OnApplicationFocus", [b, focused] { b->OnApplicationFocus(focused); });
    }
}

}  // namespace engine
