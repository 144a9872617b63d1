#pragma once
// The one thread-safe entry into the app: work posted here runs on the UI thread during the
// next frame's queue phase. Network completions, chat and push events and share-sheet results
// all arrive this way.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class MainThread {
  public:
    using Work = std::function<void()>;

    // Queues `work` for the UI thread. Safe from any thread, including the UI thread itself.
    static void Post(Work work);

    // Runs the work queued before this call (work posted meanwhile waits for the next frame).
    // Returns how many items ran.
    static int RunPending();

    static bool HasPending();
    // Blocks the caller (a test's frame loop) up to `timeout` until something is posted.
    static bool WaitForPost(std::chrono::milliseconds timeout);

    // Outside work in flight whose completion will be posted (an HTTP request, a file write).
    // Test loops wait in real time while this is above zero instead of racing the frame clock.
    static void BeginExternal();
    static void EndExternal();
    static int ExternalInFlight();

    // The UI thread is the thread that created the runtime.
    static void SetUiThread(std::thread::id id);
    static bool IsUiThread();

    // Drops every queued item (a new runtime starts with an empty queue).
    static void Clear();
    // Counts runtimes: work that belongs to an earlier one never resumes in a later one.
    static uint64_t Generation();
    static void NextGeneration();
};

// Marks one piece of outside work as in flight for as long as it lives.
class ExternalWork {
  public:
    ExternalWork() { MainThread::BeginExternal(); }
    ~ExternalWork() {
        if (active_) MainThread::EndExternal();
    }
    ExternalWork(ExternalWork&& o) noexcept : active_(o.active_) { o.active_ = false; }
    ExternalWork(const ExternalWork&) = delete;
    ExternalWork& operator=(const ExternalWork&) = delete;
    ExternalWork& operator=(ExternalWork&&) = delete;

  private:
    bool active_ = true;
};

}  // namespace engine
