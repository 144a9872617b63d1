/*
 * Tells the time in milliseconds, from the system clock until Set or Advance fixes a value; that
 * value then stands still until it is moved or UseSystem clears it.
 */
#include "world/push/PushClock.h"

#include <chrono>

namespace world {

int64_t PushClock::NowMs() const {
    std::lock_guard lock(mutex_);
    if (fixed_) return *fixed_;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void PushClock::Set(int64_t ms) {
    std::lock_guard lock(mutex_);
    fixed_ = ms;
}

void PushClock::Advance(int64_t ms) {
    // NowMs locks the same non-recursive mutex, so it has to return before the lock below is
    // taken.
    int64_t now = NowMs();
    std::lock_guard lock(mutex_);
    fixed_ = now + ms;
}

void PushClock::UseSystem() {
    std::lock_guard lock(mutex_);
    fixed_.reset();
}

}  // namespace world
