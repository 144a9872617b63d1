/*
 * Passes shared content to subscribers through the main-thread queue, with one mutex guarding the
 * handlers and the single kept share. Deliver posts a Dispatch, and Subscribe posts one too when a
 * share was waiting.
 */
#include "engine/device/ShareTarget.h"

#include <map>
#include <mutex>
#include <utility>

#include "engine/core/MainThread.h"

namespace engine::device {
namespace {

struct Receiver {
    std::mutex mutex;
    std::map<int, ShareTarget::Handler> handlers;
    int nextId = 1;
    std::optional<SharedContent> kept;
};

Receiver& R() {
    static Receiver r;
    return r;
}

// On the UI thread: hands the content to every subscriber, or keeps it for the next one.
void Dispatch(SharedContent content) {
    auto& r = R();
    std::map<int, ShareTarget::Handler> handlers;
    {
        std::lock_guard lock(r.mutex);
        if (r.handlers.empty()) {
            r.kept = std::move(content);
            return;
        }
        // Handlers run from a copy, outside the lock, so one may subscribe or unsubscribe without
        // deadlock.
        handlers = r.handlers;
    }
    for (auto& [id, handler] : handlers) handler(content);
}

}  // namespace

int ShareTarget::Subscribe(Handler handler) {
    auto& r = R();
    int id;
    std::optional<SharedContent> kept;
    {
        std::lock_guard lock(r.mutex);
        id = r.nextId++;
        r.handlers.emplace(id, std::move(handler));
        // Taking the share under the lock keeps two subscribers from both replaying it.
        kept = std::exchange(r.kept, std::nullopt);
    }
    if (kept) MainThread::Post([c = std::move(*kept)] { Dispatch(c); });
    return id;
}

void ShareTarget::Unsubscribe(int id) {
    std::lock_guard lock(R().mutex);
    R().handlers.erase(id);
}

void ShareTarget::Deliver(SharedContent content) {
    MainThread::Post([c = std::move(content)] { Dispatch(c); });
}

void ShareTarget::Reset() {
    std::lock_guard lock(R().mutex);
    // nextId keeps counting, so an id from before the reset cannot remove a later subscriber.
    R().handlers.clear();
    R().kept.reset();
}

}  // namespace engine::device
