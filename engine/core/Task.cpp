/*
 * Keeps tasks from failing twice, resuming twice or waiting forever. Escaped exceptions are logged
 * once and wrapped, and unfinished sources sit in a shared weak list that can be abandoned
 * together. A bound wait is a race between the awaited work and its object's destruction, settled
 * by the woken flag in BoundWait. The delays are sources completed by runtime timers.
 */
#include "engine/core/Task.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {

// Rethrows to sort the exception by type. A first escape leaves as TaskFailed, so an awaiting task
// that lets it through returns it unlogged.
std::exception_ptr ContainTaskException(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const TaskEnded&) {
        return e;  // its object is gone: the task ends quietly
    } catch (const TaskFailed&) {
        return e;  // logged where it escaped first
    } catch (const std::exception& ex) {
        Log::Error("unhandled exception in task: {}", ex.what());
        return std::make_exception_ptr(TaskFailed(ex.what()));
    } catch (...) {
        Log::Error("unhandled exception in task");
        return std::make_exception_ptr(TaskFailed("unknown exception"));
    }
}

namespace {
struct PendingSources {
    std::mutex mutex;
    std::vector<std::weak_ptr<PendingSource>> sources;
    size_t pruneAt = 64;
};
PendingSources& Pending() {
    static auto* p = new PendingSources();  // never destroyed: other threads may make sources at exit
    return *p;
}
}  // namespace

void TrackPendingSource(std::weak_ptr<PendingSource> source) {
    auto& p = Pending();
    std::lock_guard lock(p.mutex);
    p.sources.push_back(std::move(source));
    // Pruning at twice the survivors keeps the scan rare: 50 live entries set the next one at 100,
    // while 10 keep the floor of 64.
    if (p.sources.size() >= p.pruneAt) {
        std::erase_if(p.sources, [](auto& w) { return w.expired(); });
        p.pruneAt = std::max<size_t>(64, p.sources.size() * 2);
    }
}

void AbandonPendingSources() {
    std::vector<std::weak_ptr<PendingSource>> all;
    {
        auto& p = Pending();
        std::lock_guard lock(p.mutex);
        // The list is emptied under the lock but abandoned outside it, so Abandon may take other
        // locks and new sources enter a fresh list.
        all.swap(p.sources);
        p.pruneAt = 64;
    }
    for (auto& w : all) {
        if (auto s = w.lock()) s->Abandon();
    }
}

void StopOwnerWatch(int watch) {
    if (MainThread::IsUiThread()) {
        UnwatchDestroy(watch);
    } else {
        MainThread::Post([watch] { UnwatchDestroy(watch); });
    }
}

Relay RelayTo(std::shared_ptr<BoundWait> wait) {
    if (!wait->woken) {
        // Set before resuming, so that if the task destroys its own object the watch cannot wake
        // it again.
        wait->woken = true;
        UnwatchDestroy(wait->watch);
        wait->task.resume();
    }
    co_return;
}

std::coroutine_handle<> BeginBoundWait(Object& object, std::shared_ptr<BoundWait> wait) {
    auto relay = RelayTo(wait).handle;
    std::weak_ptr<BoundWait> weak = wait;
    // Destroying the object gives up the wait: the task resumes in the next queue run and ends
    // at its check, as a bound task does.
    wait->watch = WatchDestroy(object, [weak] {
        auto w = weak.lock();
        if (!w || w->woken) return;
        // Claims the wake-up before posting; work that finishes before the queue runs then finds
        // the relay spent.
        w->woken = true;
        auto task = w->task;
        MainThread::Post([task] { task.resume(); });
    });
    return relay;
}

void CancelBoundWait(std::coroutine_handle<> relay, const std::shared_ptr<BoundWait>& wait) {
    if (!wait->woken) {
        wait->woken = true;
        UnwatchDestroy(wait->watch);
    }
    // A relay frees its own frame only by running to its end, so one that never started is
    // destroyed here.
    relay.destroy();
}

}  // namespace detail

namespace {
// Widened before multiplying, since 3000 ms is already 3,000,000,000 ns, beyond a 32-bit int.
int64_t DeadlineAfter(int ms) { return Time::unscaledNanos + static_cast<int64_t>(ms) * 1000000; }
}  // namespace

Task<void> Delay(int ms) {
    TaskSource<void> source;
    auto task = source.GetTask();
    if (auto* rt = Runtime::TryCurrent()) {
        // The timer's copy of the source keeps it from being abandoned when this function returns.
        rt->AddTimer(DeadlineAfter(ms < 0 ? 0 : ms), [source]() mutable { source.SetResult(); });
    } else {
        source.Abandon();
    }
    return task;
}

Task<bool> Delay(int ms, CancellationToken token) {
    TaskSource<bool> source;
    auto task = source.GetTask();
    auto* rt = Runtime::TryCurrent();
    if (!rt) {
        source.Abandon();
        return task;
    }
    int timer = rt->AddTimer(DeadlineAfter(ms < 0 ? 0 : ms), [source]() mutable { source.SetResult(true); });
    // Cancellation may come from any thread; the timer is removed on the UI thread.
    token.Register([source, timer]() mutable {
        // The first result wins, so the timer needs removing only if cancellation beat it.
        if (source.SetResult(false)) {
            MainThread::Post([timer] {
                if (auto* r = Runtime::TryCurrent()) r->RemoveTimer(timer);
            });
        }
    });
    return task;
}

Task<void> Yield() { return Delay(0); }

// Awaits in list order while the tasks already run: delays of 300 and 100 ms take about 300. The
// first failure met ends the wait, but the others run on.
Task<void> WhenAll(std::vector<Task<void>> tasks) {
    for (auto& t : tasks) {
        co_await t;
    }
}

}  // namespace engine
