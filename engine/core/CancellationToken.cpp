/*
 * Source and tokens share one State, so a token stays usable after its source is gone. A mutex
 * guards the flag and the callbacks, but callbacks run outside it, so they may use the same token
 * without deadlock.
 */
#include "engine/core/CancellationToken.h"

#include <map>
#include <mutex>

namespace engine {

struct CancellationSource::State {
    std::mutex mutex;
    bool cancelled = false;
    int nextId = 1;
    std::map<int, std::function<void()>> callbacks;
};

CancellationSource::CancellationSource() : state_(std::make_shared<State>()) {}

void CancellationSource::Cancel() {
    std::map<int, std::function<void()>> callbacks;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->cancelled) return;
        state_->cancelled = true;
        // Taking the whole map means a callback runs at most once. An Unregister that comes after
        // this swap finds nothing and does not hold its callback back.
        callbacks.swap(state_->callbacks);
    }
    for (auto& [id, fn] : callbacks) fn();
}

bool CancellationSource::IsCancellationRequested() const {
    std::lock_guard lock(state_->mutex);
    return state_->cancelled;
}

CancellationToken CancellationSource::Token() const { return CancellationToken(state_); }

bool CancellationToken::IsCancellationRequested() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->cancelled;
}

int CancellationToken::Register(std::function<void()> fn) const {
    if (!state_) return 0;
    {
        // Test and insertion share one lock, so a Cancel on another thread cannot slip between
        // them and leave the callback uncalled.
        std::lock_guard lock(state_->mutex);
        if (!state_->cancelled) {
            int id = state_->nextId++;
            state_->callbacks.emplace(id, std::move(fn));
            return id;
        }
    }
    fn();
    return 0;
}

void CancellationToken::Unregister(int id) const {
    if (!state_ || id == 0) return;
    std::lock_guard lock(state_->mutex);
    state_->callbacks.erase(id);
}

}  // namespace engine
