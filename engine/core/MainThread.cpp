/*
 * Keeps a mutex-guarded queue that Post appends to and RunPending empties in posting order. The
 * same shared state holds the count of outside work, the generation number and the UI thread's id
 * as atomics, which are read without the lock.
 */
#include "engine/core/MainThread.h"

#include <exception>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Queue {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<MainThread::Work> items;
    std::atomic<int> external{0};
    std::atomic<uint64_t> generation{0};
    // Starts as whichever thread first touches the queue, until SetUiThread names one.
    std::atomic<std::thread::id> uiThread{std::this_thread::get_id()};
};

Queue& Q() {
    static Queue* q = new Queue();  // never destroyed: other threads may post during exit
    return *q;
}

}  // namespace

void MainThread::Post(Work work) {
    auto& q = Q();
    {
        std::lock_guard lock(q.mutex);
        q.items.push_back(std::move(work));
    }
    q.posted.notify_all();
}

int MainThread::RunPending() {
    auto& q = Q();
    std::deque<Work> batch;
    {
        std::lock_guard lock(q.mutex);
        // Swapping the batch out lets the work run without the lock, so an item may itself call
        // Post.
        batch.swap(q.items);
    }
    int n = 0;
    for (auto& w : batch) {
        // Caught per item: one that throws is logged and counted, and the rest still run.
        try {
            if (w) w();
        } catch (const std::exception& e) {
            Log::Error("unhandled exception in posted work: {}", e.what());
        } catch (...) {
            Log::Error("unhandled exception in posted work");
        }
        ++n;
    }
    return n;
}

bool MainThread::HasPending() {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    return !q.items.empty();
}

bool MainThread::WaitForPost(std::chrono::milliseconds timeout) {
    auto& q = Q();
    std::unique_lock lock(q.mutex);
    // Returns at once when work is already queued, and false when the time runs out with the queue
    // still empty.
    return q.posted.wait_for(lock, timeout, [&] { return !q.items.empty(); });
}

void MainThread::BeginExternal() { ++Q().external; }
void MainThread::EndExternal() {
    --Q().external;
    Q().posted.notify_all();
}
int MainThread::ExternalInFlight() { return Q().external.load(); }

void MainThread::SetUiThread(std::thread::id id) { Q().uiThread = id; }
bool MainThread::IsUiThread() { return Q().uiThread.load() == std::this_thread::get_id(); }

void MainThread::Clear() {
    auto& q = Q();
    // Declared outside the locked block so the items are destroyed after unlocking: destroying
    // what they captured may post again.
    std::deque<Work> drop;
    {
        std::lock_guard lock(q.mutex);
        drop.swap(q.items);
    }
}

}  // namespace engine

namespace engine {
uint64_t MainThread::Generation() { return Q().generation.load(); }
void MainThread::NextGeneration() { ++Q().generation; }
}  // namespace engine
