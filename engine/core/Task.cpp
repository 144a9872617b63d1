#include "engine/core/Task.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {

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

}  // namespace detail

namespace {
int64_t DeadlineAfter(int ms) { return Time::unscaledNanos + static_cast<int64_t>(ms) * 1000000; }
}  // namespace

Task<void> Delay(int ms) {
    TaskSource<void> source;
    auto task = source.GetTask();
    if (auto* rt = Runtime::TryCurrent()) {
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
        if (source.SetResult(false)) {
            MainThread::Post([timer] {
                if (auto* r = Runtime::TryCurrent()) r->RemoveTimer(timer);
            });
        }
    });
    return task;
}

Task<void> Yield() { return Delay(0); }

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    for (auto& t : tasks) {
        co_await t;
    }
}

}  // namespace engine
