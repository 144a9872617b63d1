/*
 * Hands posted connections to a fixed set of threads, first come, first served. Post and Run meet
 * at the queue, and `mutex_` guards both it and `stopping_`.
 */
#include "world/server/WorkerPool.h"

namespace world {

WorkerPool::WorkerPool(int threads, Serve serve) : serve_(std::move(serve)) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() { Shutdown(); }

void WorkerPool::Post(std::unique_ptr<Connection> connection) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;  // closed as it goes out of scope
        queue_.push_back(std::move(connection));
    }
    wake_.notify_one();
}

void WorkerPool::Shutdown() {
    // Outlives the joins below, so the queued connections are destroyed last and outside the lock.
    std::deque<std::unique_ptr<Connection>> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(queue_);
    }
    wake_.notify_all();
    for (auto& t : threads_) {
        if (t.joinable()) t.join();
    }
    threads_.clear();
}

void WorkerPool::Run() {
    for (;;) {
        std::unique_ptr<Connection> next;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // Checked before the queue, so stopping wins over waiting work.
            if (stopping_) return;
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs unlocked, so other workers can take connections meanwhile.
        serve_(std::move(next));
    }
}

}  // namespace world
