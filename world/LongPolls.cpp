/*
 * Parks a request until its query finds something, its time is up, or it is ended from outside.
 * Wait runs the query without the mutex and sleeps on one shared condition variable; Notify raises
 * generation_ to have waiters ask again, while a changed ticket or stopping_ ends them.
 */
#include "world/LongPolls.h"

namespace world {

LongPolls::Outcome LongPolls::Wait(const std::string& session, std::chrono::milliseconds wait,
                                   const std::function<bool()>& query) {
    uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return Outcome::Stopping;
        // Noted before the query runs, so a Notify that arrives between the query and the wait
        // still differs from it and wakes the poll at once.
        generation = generation_;
    }
    if (query()) return Outcome::Found;
    if (wait.count() <= 0) return Outcome::TimedOut;
    uint64_t ticket;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return Outcome::Stopping;
        // A newer poll of a session takes the older one's place rather than a new one.
        if (waiting_ >= capacity_ && !active_.count(session)) {
            ++refused_;
            return Outcome::Full;
        }
        // Only the latest ticket of a session stays valid, so a poll holding 1 ends once a second
        // poll makes it 2.
        ticket = ++tickets_[session];
        ++active_[session];
        ++waiting_;
    }
    wake_.notify_all();  // the session's older poll ends now
    auto deadline = std::chrono::steady_clock::now() + wait;
    Outcome outcome = Outcome::TimedOut;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            bool woken = wake_.wait_until(lock, deadline, [&] {
                return stopping_ || generation_ != generation || tickets_[session] != ticket;
            });
            if (!woken) break;
            if (stopping_ || tickets_[session] != ticket) {
                outcome = Outcome::Ended;
                break;
            }
            // Taken before asking again, so a Notify during the query leads to another round.
            generation = generation_;
        }
        if (query()) {
            outcome = Outcome::Found;
            break;
        }
    }
    std::lock_guard lock(mutex_);
    --waiting_;
    // An older poll may leave while a newer one still waits, so the session's ticket is kept until
    // the last is gone.
    if (--active_[session] <= 0) {
        active_.erase(session);
        tickets_.erase(session);
    }
    return outcome;
}

void LongPolls::Notify() {
    {
        std::lock_guard lock(mutex_);
        ++generation_;
    }
    wake_.notify_all();
}

void LongPolls::EndSession(const std::string& session) {
    {
        std::lock_guard lock(mutex_);
        // No waiting poll holds the raised number, so all polls of the session end.
        if (auto it = tickets_.find(session); it != tickets_.end()) ++it->second;
    }
    wake_.notify_all();
}

void LongPolls::Start() {
    std::lock_guard lock(mutex_);
    stopping_ = false;
}

void LongPolls::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
}

int LongPolls::Waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

int LongPolls::Refused() const {
    std::lock_guard lock(mutex_);
    return refused_;
}

bool LongPolls::IsWaiting(const std::string& session) const {
    std::lock_guard lock(mutex_);
    return active_.count(session) > 0;
}

}  // namespace world
