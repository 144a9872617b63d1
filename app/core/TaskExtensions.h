#pragma once
// Bridges between tasks and the frame-driven world: a routine that waits for a task, and a
// continuation handed to the UI thread.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

#include "engine/core/MainThread.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"

class TaskExtensions {
  public:
    // What a finished task handed to the routine that waited for it: its result (none for a
    // task without one) or its error.
    template <class T>
    struct Outcome {
        using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
        bool finished = false;
        std::optional<Value> Current;  // the task's result
        std::exception_ptr error;      // the task's failure (already logged where it arose)
        // Raises the task's failure in the waiting routine.
        void Rethrow() const {
            if (error) std::rethrow_exception(error);
        }
    };

    // A routine that ends once the task has finished (its owner advances it every frame) and
    // hands the task's result, or its error, to `outcome`. Await it from another routine, then
    // read `outcome`. (Build it in a statement of its own and await the variable: g++ 12 may
    // destroy the temporaries of a co_await operand twice.)
    template <class T>
    static engine::Routine AsIEnumerator(engine::Task<T> task,
                                         std::shared_ptr<Outcome<T>> outcome = nullptr) {
        engine::WaitUntil finished(DoneCheck(task));
        co_await std::move(finished);
        if (outcome) Settle(task, *outcome);
    }

    // Calls `action` with the finished task on the UI thread, however the task ended.
    template <class T>
    static void ContinueInMainThread(engine::Task<T> task, std::function<void(engine::Task<T>)> action) {
        Continue(std::move(task), std::move(action));
    }

  private:
    // Made outside the routine: g++ 12 mishandles a capturing lambda inside a co_await.
    template <class T>
    static std::function<bool()> DoneCheck(engine::Task<T> task) {
        return [task] { return task.IsDone(); };
    }

    // Reads the finished task's result or error into `outcome`.
    template <class T>
    static void Settle(engine::Task<T> task, Outcome<T>& outcome) {
        outcome.finished = true;
        try {
            if constexpr (std::is_void_v<T>) {
                task.await_resume();
                outcome.Current.emplace();
            } else {
                outcome.Current = task.await_resume();
            }
        } catch (...) {
            outcome.error = std::current_exception();
        }
    }

    template <class T>
    static engine::Task<void> Continue(engine::Task<T> task, std::function<void(engine::Task<T>)> action) {
        try {
            co_await task;
        } catch (...) {
            // A failed task is handed over all the same; the action reads its state.
        }
        engine::MainThread::Post([task, action] { action(task); });
    }
};
