#pragma once
// A few threads kept for drawing the bands of one picture at once: Run hands out the bands to
// them and to the calling thread, and returns when every band is drawn. The calling thread takes
// bands from the first on and the helpers from the last back, so that from one frame to the next
// the calling thread draws much the same bands (and finds what it kept from them).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::render {

class BandPool {
  public:
    explicit BandPool(int helpers);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    int helpers() const { return static_cast<int>(threads_.size()); }
    // Calls work(i, thread) once for every i in [0, count), on the calling thread (thread 0) and
    // on the helpers that wake in time (1 onwards, each always the same number), and returns once
    // all calls have returned.
    void Run(int count, const std::function<void(int, int)>& work);

  private:
    void Help(int number);

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int, int)>* work_ = nullptr;
    int count_ = 0;
    std::atomic<int> taken_{0};    // bands handed out, from either end
    std::atomic<int> fromEnd_{0};  // of those, the helpers' (from the last back)
    uint64_t round_ = 0;
    bool open_ = false;  // helpers waking now may still join the round
    int busy_ = 0;       // helpers working in the round
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine::render
