#include "engine/render/BandPool.h"

namespace engine::render {

BandPool::BandPool(int helpers) {
    for (int i = 1; i <= helpers; ++i) threads_.emplace_back([this, i] { Help(i); });
}

BandPool::~BandPool() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void BandPool::Run(int count, const std::function<void(int, int)>& work) {
    {
        std::lock_guard lock(mutex_);
        work_ = &work;
        count_ = count;
        taken_.store(0, std::memory_order_relaxed);
        fromEnd_.store(0, std::memory_order_relaxed);
        open_ = true;
        ++round_;
    }
    wake_.notify_all();
    // Every claim counts in `taken_`, so the two ends never meet on one band.
    for (int front = 0; taken_.fetch_add(1, std::memory_order_relaxed) < count; ++front) work(front, 0);
    // A helper that wakes after this finds the round closed and sleeps on; the ones that joined
    // are waited for.
    std::unique_lock lock(mutex_);
    open_ = false;
    done_.wait(lock, [this] { return busy_ == 0; });
    work_ = nullptr;
}

void BandPool::Help(int number) {
    uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || round_ != seen; });
        if (stop_) return;
        seen = round_;
        if (!open_) continue;
        ++busy_;
        const auto* work = work_;
        const int count = count_;
        lock.unlock();
        while (taken_.fetch_add(1, std::memory_order_relaxed) < count)
            (*work)(count - 1 - fromEnd_.fetch_add(1, std::memory_order_relaxed), number);
        lock.lock();
        if (--busy_ == 0) done_.notify_all();
    }
}

}  // namespace engine::render
