#pragma once
// Bridges between tasks and the frame-driven world: a routine that waits for a task, and a
// continuation handed to the UI thread.
#include <functional>

#include "engine/core/MainThread.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"

class TaskExtensions {
  public:
    // A routine that ends once the task has finished (its owner advances it every frame).
    template <class T>
    static engine::Routine AsIEnumerator(engine::Task<T> task) {
        co_await engine::WaitUntil([task] { return task.IsDone(); });
    }

    // Calls `action` with the finished task on the UI thread, however the task ended.
    template <class T>
    static void ContinueInMainThread(engine::Task<T> task, std::function<void(engine::Task<T>)> action) {
        Continue(std::move(task), std::move(action));
    }

  private:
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
