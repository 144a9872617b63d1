#pragma once
// The long-polls of one service (chat events, push deliveries). A poll runs its query at once and
// again whenever the service has news, until the query finds something, the wait is up, a newer
// poll of the same session takes over (the older one ends at once), the session ends, or the
// service stops. At most `capacity` polls wait at once, one per session; one more is turned
// away, so waiting polls never hold more workers than the server keeps for them.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace world {

class LongPolls {
  public:
    static constexpr int kCapacity = 20;

    enum class Outcome { Found, TimedOut, Ended, Full, Stopping };

    explicit LongPolls(int capacity = kCapacity) : capacity_(capacity) {}

    // `query` answers whether it found something (it keeps what it found itself).
    Outcome Wait(const std::string& session, std::chrono::milliseconds wait, const std::function<bool()>& query);
    // Something new may be found: waiting polls query again.
    void Notify();
    // The session's waiting poll ends now.
    void EndSession(const std::string& session);
    void Start();
    void Stop();

    int Waiting() const;
    // Polls turned away because the service was full, since the start.
    int Refused() const;
    bool IsWaiting(const std::string& session) const;

  private:
    const int capacity_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    uint64_t generation_ = 0;
    bool stopping_ = false;
    int waiting_ = 0;
    int refused_ = 0;
    std::map<std::string, uint64_t> tickets_;  // session -> its newest waiting poll
    std::map<std::string, int> active_;        // session -> its polls still waiting
};

}  // namespace world
