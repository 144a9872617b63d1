#pragma once
// Tasks: the app's asynchronous methods. A Task<T> is an eager coroutine: it runs synchronously
// up to its first co_await, and every continuation resumes on the UI thread. A task may be
// awaited by another task or dropped; a dropped task still runs to its end.
//
// A member task binds itself to its object first thing:
//     auto self = co_await engine::Bind(this);
// which keeps the object's memory alive while the task runs and ends the task quietly at its next
// co_await once the object has been destroyed.
//
// An exception escaping a task is logged as an error and ends that task only; a task awaiting it
// ends with it, without a second log line.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/DestroyWatch.h"
#include "engine/core/MainThread.h"
#include "engine/core/Object.h"

namespace engine {

// Thrown into a bound task whose object was destroyed, and into whoever awaits it; ends quietly.
struct TaskEnded : std::exception {
    const char* what() const noexcept override { return "task ended: its object was destroyed"; }
};

// Carries a failure that has already been logged by the task it escaped from.
struct TaskFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T = void>
class Task;

namespace detail {

struct BindMarker {
    Object* object;
};

// Logs an escaped exception once and returns what an awaiter should see.
std::exception_ptr ContainTaskException(std::exception_ptr e);

// A task source still waiting for its result; the runtime ends those of its own when it ends.
struct PendingSource {
    virtual ~PendingSource() = default;
    virtual void Abandon() = 0;
};
void TrackPendingSource(std::weak_ptr<PendingSource> source);
// Ends every task source made in the current runtime that has no result yet.
void AbandonPendingSources();
// Forgets an owner-bound source's watch once it has its result (from any thread).
void StopOwnerWatch(int watch);

// A bound task's wait goes through a relay: whichever comes first, the awaited work or the
// destruction of the task's object, resumes the task; the other finds the relay spent. So a task
// waiting on something its own object keeps alive (a popup awaiting its own answer) is not kept
// waiting by it once the object is destroyed.
struct BoundWait {
    std::coroutine_handle<> task;
    int watch = 0;
    bool woken = false;
};

struct Relay {
    struct promise_type {
        Relay get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept {}
    };
    std::coroutine_handle<promise_type> handle;
};

// The relay's body: resumes the task unless its object's destruction already did.
Relay RelayTo(std::shared_ptr<BoundWait> wait);
// Registers the wait with the bound object; returns the relay the awaited work resumes.
std::coroutine_handle<> BeginBoundWait(Object& object, std::shared_ptr<BoundWait> wait);
// The awaited work finished without suspending: the relay is not needed.
void CancelBoundWait(std::coroutine_handle<> relay, const std::shared_ptr<BoundWait>& wait);

struct TaskPromiseBase {
    std::weak_ptr<Object> bound;
    Object* boundRaw = nullptr;

    void CheckAlive() const {
        if (boundRaw && (bound.expired() || boundRaw->IsDestroyed())) throw TaskEnded();
    }

    // Holds the awaited operand by reference: it is a temporary of the co_await expression (or a
    // named awaitable) and outlives the suspension, and a trivially destructible wrapper avoids
    // g++ 12's double destruction of awaiters with owning members.
    template <class A, bool Temporary = false>
    struct Checked {
        A& inner;
        const TaskPromiseBase* promise;
        bool await_ready() { return inner.await_ready(); }
        template <class H>
        auto await_suspend(H h) {
            auto strong = promise->boundRaw ? promise->bound.lock() : nullptr;
            if (!strong) return inner.await_suspend(h);
            auto wait = std::make_shared<BoundWait>();
            wait->task = h;
            auto relay = BeginBoundWait(*strong, wait);
            using R = decltype(inner.await_suspend(h));
            if constexpr (std::is_same_v<R, bool>) {
                bool suspended = inner.await_suspend(relay);
                if (!suspended) CancelBoundWait(relay, wait);
                return suspended;
            } else {
                return inner.await_suspend(relay);
            }
        }
        decltype(auto) await_resume() {
            promise->CheckAlive();
            if constexpr (Temporary && requires { inner.TakeResult(); }) {
                return inner.TakeResult();
            } else {
                return inner.await_resume();
            }
        }
    };

    struct BindAwaiter {
        TaskPromiseBase* promise;
        Object* object;
        bool await_ready() const noexcept { return true; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        std::shared_ptr<Object> await_resume() {
            if (!object || object->IsDestroyed()) throw TaskEnded();
            auto strong = object->shared_from_this();
            promise->bound = strong;
            promise->boundRaw = object;
            return strong;
        }
    };

    BindAwaiter await_transform(BindMarker m) { return BindAwaiter{this, m.object}; }

    // A task awaited as a temporary (`co_await Fetch()`) hands over its value when nothing else
    // holds it, instead of a copy (a large record stays off the UI thread's time).
    template <class A>
    Checked<std::remove_reference_t<A>, !std::is_lvalue_reference_v<A>> await_transform(A&& a) {
        return Checked<std::remove_reference_t<A>, !std::is_lvalue_reference_v<A>>{a, this};
    }
};

template <class T>
struct TaskState {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool done = false;
    std::vector<std::coroutine_handle<>> continuations;
};

template <class T>
struct FinalAwaiter {
    std::shared_ptr<TaskState<T>> state;
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
        auto s = std::move(h.promise().state);
        h.destroy();  // the frame goes now; the state lives on for whoever holds the Task
        s->done = true;
        auto conts = std::move(s->continuations);
        s->continuations.clear();
        if (conts.empty()) return std::noop_coroutine();
        // Every awaiter resumes now, in the order they began to wait; the last one by transfer.
        for (size_t i = 0; i + 1 < conts.size(); ++i) conts[i].resume();
        return conts.back();
    }
    void await_resume() const noexcept {}
};

template <class T>
struct TaskPromiseCommon : TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter<T> final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->error = ContainTaskException(std::current_exception()); }
};

}  // namespace detail

// Marks the awaiting task as belonging to `object` (see the top of this file).
inline detail::BindMarker Bind(Object* object) { return {object}; }

template <class T>
class Task {
  public:
    using State = detail::TaskState<T>;

    struct promise_type : detail::TaskPromiseCommon<T> {
        Task get_return_object() { return Task(this->state); }
        template <class V>
        void return_value(V&& v) {
            this->state->value.emplace(std::forward<V>(v));
        }
    };

    Task() = default;
    explicit Task(std::shared_ptr<State> s) : state_(std::move(s)) {}

    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const { return !state_ || state_->done; }
    bool Failed() const { return state_ && state_->error; }
    // The value of a finished task (tests read it after running frames).
    const T& Result() const {
        if (!state_ || !state_->value) throw std::logic_error("task has no result");
        return *state_->value;
    }

    bool await_ready() const noexcept { return IsDone(); }
    void await_suspend(std::coroutine_handle<> h) { state_->continuations.push_back(h); }
    T await_resume() {
        if (!state_) throw std::logic_error("awaiting an empty task");
        if (state_->error) std::rethrow_exception(state_->error);
        if constexpr (std::is_copy_constructible_v<T>) {
            return *state_->value;
        } else {
            return std::move(*state_->value);
        }
    }
    // The value moved out when this is the task's only holder (nobody can read it afterwards),
    // else a copy as await_resume gives.
    T TakeResult() {
        if (state_ && !state_->error && state_->value && state_.use_count() == 1)
            return std::move(*state_->value);
        return await_resume();
    }

  private:
    std::shared_ptr<State> state_;
};

template <>
class Task<void> {
  public:
    using State = detail::TaskState<void>;

    struct promise_type : detail::TaskPromiseCommon<void> {
        Task get_return_object() { return Task(this->state); }
        void return_void() { this->state->value.emplace(true); }
    };

    Task() = default;
    explicit Task(std::shared_ptr<State> s) : state_(std::move(s)) {}

    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const { return !state_ || state_->done; }
    bool Failed() const { return state_ && state_->error; }

    bool await_ready() const noexcept { return IsDone(); }
    void await_suspend(std::coroutine_handle<> h) { state_->continuations.push_back(h); }
    void await_resume() {
        if (!state_) throw std::logic_error("awaiting an empty task");
        if (state_->error) std::rethrow_exception(state_->error);
    }

  private:
    std::shared_ptr<State> state_;
};

// The producer side of a task: whoever holds it completes the task, from any thread. The
// awaiting coroutine resumes on the UI thread. A source dropped without a result ends its task
// as TaskEnded, so nothing waits forever on work that was abandoned. A source bound to an owner
// (a popup awaiting a person's answer) ends the same way when the owner is destroyed. A source
// belongs to the runtime it was made in: when that runtime ends, its task ends, and a result
// that arrives later (a request still in flight) resumes nothing in the next runtime.
template <class T = void>
class TaskSource {
    using Value = std::conditional_t<std::is_void_v<T>, bool, T>;
    struct Shared : detail::PendingSource {
        std::mutex mutex;
        std::optional<Value> value;
        bool abandoned = false;
        std::coroutine_handle<> waiter;
        uint64_t generation = MainThread::Generation();
        int ownerWatch = 0;

        bool Finish(std::optional<Value> v) {
            std::coroutine_handle<> w;
            int watch = 0;
            {
                std::lock_guard lock(mutex);
                if (value || abandoned) return false;
                if (v) {
                    value = std::move(v);
                } else {
                    abandoned = true;
                }
                w = std::exchange(waiter, nullptr);
                watch = std::exchange(ownerWatch, 0);
            }
            if (watch) detail::StopOwnerWatch(watch);
            if (w && generation == MainThread::Generation()) MainThread::Post([w] { w.resume(); });
            return true;
        }
        void Abandon() override { Finish(std::nullopt); }
    };
    struct Producer {
        std::shared_ptr<Shared> shared = std::make_shared<Shared>();
        Producer() { detail::TrackPendingSource(shared); }
        ~Producer() { shared->Finish(std::nullopt); }
        bool Finish(std::optional<Value> v) { return shared->Finish(std::move(v)); }
    };
    // Holds a plain pointer: the waiting frame's parameter keeps the shared state alive, and g++ 12
    // may destroy a co_await operand with a non-trivial destructor twice.
    struct Awaiter {
        Shared* shared;
        bool await_ready() {
            std::lock_guard lock(shared->mutex);
            return shared->value || shared->abandoned;
        }
        bool await_suspend(std::coroutine_handle<> h) {
            std::lock_guard lock(shared->mutex);
            if (shared->value || shared->abandoned) return false;
            shared->waiter = h;
            return true;
        }
        Value await_resume() {
            std::lock_guard lock(shared->mutex);
            if (!shared->value) throw TaskEnded();
            return std::move(*shared->value);
        }
    };
    static Task<T> Wait(std::shared_ptr<Shared> shared) {
        Awaiter awaiter{shared.get()};
        if constexpr (std::is_void_v<T>) {
            co_await awaiter;
        } else {
            auto v = co_await awaiter;
            co_return v;
        }
    }

  public:
    TaskSource() : producer_(std::make_shared<Producer>()) { task_ = Wait(producer_->shared); }
    // Bound to `owner`: the task ends (as TaskEnded) when the owner is destroyed first.
    explicit TaskSource(Object& owner) : TaskSource() {
        std::weak_ptr<Shared> weak = producer_->shared;
        int watch = detail::WatchDestroy(owner, [weak] {
            if (auto s = weak.lock()) s->Finish(std::nullopt);
        });
        std::lock_guard lock(producer_->shared->mutex);
        if (!producer_->shared->abandoned) producer_->shared->ownerWatch = watch;
    }

    Task<T> GetTask() const { return task_; }

    // First result wins; returns false when the task already had one.
    template <class V = Value>
    bool SetResult(V&& v) requires(!std::is_void_v<T>) {
        return producer_->Finish(Value(std::forward<V>(v)));
    }
    bool SetResult() requires std::is_void_v<T> { return producer_->Finish(true); }
    // Ends the task as TaskEnded now instead of when the last copy of the source goes.
    void Abandon() { producer_->Finish(std::nullopt); }

  private:
    std::shared_ptr<Producer> producer_;
    Task<T> task_;
};

// Completes after `ms` milliseconds of the frame clock's unscaled time.
Task<void> Delay(int ms);
// Completes with true after `ms`, or with false as soon as the token is cancelled.
Task<bool> Delay(int ms, CancellationToken token);
// Completes during the next frame.
Task<void> Yield();

Task<void> WhenAll(std::vector<Task<void>> tasks);

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<T> results;
    results.reserve(tasks.size());
    for (auto& t : tasks) {
        auto v = co_await t;
        results.push_back(std::move(v));
    }
    co_return results;
}

}  // namespace engine
