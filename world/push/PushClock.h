#pragma once
// The push service's clock for scheduled sending: the system clock, or a time a test sets and
// moves by hand.
#include <cstdint>
#include <mutex>
#include <optional>

namespace world {

class PushClock {
  public:
    // Milliseconds since 1970 UTC.
    int64_t NowMs() const;
    void Set(int64_t ms);
    void Advance(int64_t ms);
    void UseSystem();

  private:
    mutable std::mutex mutex_;
    std::optional<int64_t> fixed_;
};

}  // namespace world
