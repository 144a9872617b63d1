#pragma once
#include <functional>
#include <memory>

namespace engine {

// A cancellation request shared between whoever cancels and the work that honours it.
class CancellationToken;

class CancellationSource {
  public:
    CancellationSource();
    void Cancel();
    bool IsCancellationRequested() const;
    CancellationToken Token() const;

  private:
    friend class CancellationToken;
    struct State;
    std::shared_ptr<State> state_;
};

class CancellationToken {
  public:
    CancellationToken() = default;  // never cancelled
    bool IsCancellationRequested() const;
    bool CanBeCancelled() const { return state_ != nullptr; }
    // Calls `fn` once when cancellation is requested (at once, when it already was), on the
    // thread that cancels. Returns an id for Unregister.
    int Register(std::function<void()> fn) const;
    void Unregister(int id) const;

  private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<CancellationSource::State> s) : state_(std::move(s)) {}
    std::shared_ptr<CancellationSource::State> state_;
};

}  // namespace engine
