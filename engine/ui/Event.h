#pragma once
// A list of callbacks a widget invokes (a click, a value change). Listeners run in the order
// they were added. A listener may add or remove listeners, itself included, while the event is
// being invoked: removed ones are not called again, added ones run from the next Invoke on.
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = int;

    ListenerId AddListener(Listener fn) {
        auto e = std::make_shared<Entry>(Entry{nextId_++, std::move(fn), false});
        entries_.push_back(e);
        return e->id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(entries_, [id](const std::shared_ptr<Entry>& e) {
            if (e->id != id) return false;
            e->removed = true;
            return true;
        });
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }
    size_t ListenerCount() const { return entries_.size(); }

    // Calls every listener; one that throws is logged and the others still run.
    void Invoke(Args... args) const {
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (e->removed || !e->fn) continue;
            try {
                e->fn(args...);
            } catch (const std::exception& ex) {
                Log::Error("unhandled exception in event listener: {}", ex.what());
            } catch (...) {
                Log::Error("unhandled exception in event listener");
            }
        }
    }

  private:
    struct Entry {
        ListenerId id;
        Listener fn;
        bool removed;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId nextId_ = 1;
};

}  // namespace engine
