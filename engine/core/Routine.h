#pragma once
// Routines: resumable per-frame sequences that belong to a behaviour. A routine is a coroutine
// returning engine::Routine that awaits the waits below. It runs synchronously up to its first
// wait; the frame loop resumes it once that wait is over (never in the frame the wait began).
// It stops at its next wait when its object is deactivated or destroyed, or on StopRoutine.
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
};
struct WaitRealSeconds {
    double seconds;
    explicit WaitRealSeconds(double s) : seconds(s) {}
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
};
struct WaitWhile {
    std::function<bool()> pred;
    explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
};

class Routine {
  public:
    struct promise_type;
    // The running coroutine of a routine (what StartRoutine returns and StopRoutine takes).
    using Coroutine = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frame, Seconds, RealSeconds, Until, While, Child };

    struct WaitAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        WaitKind kind = WaitKind::None;
        double until = 0;
        int64_t waitFrame = 0;
        std::function<bool()> pred;
        Coroutine child;      // a routine this one awaits; owned here
        bool failed = false;  // an exception escaped it (or a routine it awaited)

        ~promise_type();
        Routine get_return_object() { return Routine(Coroutine::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;

        WaitAwaiter await_transform(WaitSeconds w);
        WaitAwaiter await_transform(WaitRealSeconds w);
        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(WaitUntil w);
        WaitAwaiter await_transform(WaitWhile w);
        WaitAwaiter await_transform(Routine&& inner);
    };

    Routine() = default;
    explicit Routine(Coroutine h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }
    Coroutine Release() { return std::exchange(handle_, nullptr); }

    // Resumes the routine when its wait is over. Returns true once it has finished, or ended
    // because an exception escaped it or a routine it awaited (logged once, where it escaped).
    static bool Step(Coroutine h);

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Coroutine handle_;
};

}  // namespace engine
