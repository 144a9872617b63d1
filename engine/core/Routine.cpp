/*
 * Decides when a suspended coroutine may go on. Each co_await passes through an await_transform
 * overload, which records in the promise what is being waited for and the frame it began. Step
 * later reads that record, resumes the coroutine if the wait is over and reports whether it has
 * ended. A routine that awaits another owns it as its child, so a single Step on the outermost
 * handle drives the whole chain from the inside out.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Destroying the child's frame runs this destructor for its promise too, so a chain of nested
// routines is released by destroying the outermost one.
Routine::promise_type::~promise_type() {
    if (child) child.destroy();
}

void Routine::promise_type::unhandled_exception() noexcept {
    failed = true;
    try {
        // Rethrown only to recover the exception's type. The coroutine then goes to its final
        // suspend point, so done() turns true and the failed flag alone tells this end from a
        // normal one.
        throw;
    } catch (const std::exception& e) {
        Log::Error("unhandled exception in routine: {}", e.what());
    } catch (...) {
        Log::Error("unhandled exception in routine");
    }
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds w) {
    kind = WaitKind::Seconds;
    until = Time::time + w.seconds;
    waitFrame = Time::frameCount;
    return {};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitRealSeconds w) {
    kind = WaitKind::RealSeconds;
    until = Time::unscaledTime + w.seconds;
    waitFrame = Time::frameCount;
    return {};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    kind = WaitKind::Frame;
    waitFrame = Time::frameCount;
    return {};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    kind = WaitKind::Until;
    pred = std::move(w.pred);
    waitFrame = Time::frameCount;
    return {};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
    kind = WaitKind::While;
    pred = std::move(w.pred);
    waitFrame = Time::frameCount;
    return {};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(Routine&& inner) {
    if (child) child.destroy();
    // The inner routine has already run to its first wait, since it starts without suspending.
    // Release hands its frame to this promise, otherwise the temporary Routine would destroy it.
    child = inner.Release();
    kind = WaitKind::Child;
    waitFrame = Time::frameCount;
    return {};
}

bool Routine::Step(Coroutine h) {
    if (!h || h.done()) return true;
    auto& p = h.promise();
    bool ready = false;
    switch (p.kind) {
        case WaitKind::None:
            ready = true;
            break;
        case WaitKind::Frame:
            ready = Time::frameCount > p.waitFrame;
            break;
        case WaitKind::Seconds:
            // The tolerance lets a wait end on the intended frame despite rounding: with until at
            // 0.3, a clock reading 0.29999999 already counts.
            ready = Time::frameCount > p.waitFrame && Time::time >= p.until - 1e-6;
            break;
        case WaitKind::RealSeconds:
            ready = Time::frameCount > p.waitFrame && Time::unscaledTime >= p.until - 1e-6;
            break;
        case WaitKind::Until:
            ready = Time::frameCount > p.waitFrame && p.pred && p.pred();
            break;
        case WaitKind::While:
            ready = Time::frameCount > p.waitFrame && !(p.pred && p.pred());
            break;
        case WaitKind::Child:
            // A child that finishes hands over to its parent in the same frame.
            if (Step(p.child)) {
                bool failed = p.child.promise().failed;
                p.child.destroy();
                p.child = nullptr;
                if (failed) {
                    // The parent is never resumed, so its code after the co_await does not run,
                    // though its handle is not done() either.
                    p.failed = true;  // ends here, as a task awaiting a failed task does
                    return true;
                }
                if (Time::frameCount > p.waitFrame) {
                    ready = true;
                } else {
                    // Example: a child awaited in frame 10 that has no wait of its own is found
                    // finished in frame 10, and the parent resumes in frame 11.
                    p.kind = WaitKind::Frame;  // finished at once: go on next frame
                }
            }
            break;
    }
    if (!ready) return false;
    // Cleared before resuming, because the resumed body may record its next wait in these same
    // fields, and clearing afterwards would erase it.
    p.kind = WaitKind::None;
    p.pred = nullptr;
    h.resume();
    return h.done();
}

}  // namespace engine
