#include "engine/core/DestroyWatch.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
namespace detail {
namespace {

struct Watch {
    const Object* target;
    std::function<void()> fn;
};

struct Registry {
    std::mutex mutex;
    std::unordered_map<int, Watch> byId;
    std::unordered_multimap<const Object*, int> byTarget;
    int nextId = 1;
};

Registry& R() {
    static auto* registry = new Registry();  // never destroyed: objects may go during exit
    return *registry;
}

// Takes every watch of `target` out of the registry (the caller holds the lock).
std::vector<Watch> TakeAll(Registry& r, const Object* target) {
    std::vector<Watch> out;
    auto [first, last] = r.byTarget.equal_range(target);
    for (auto t = first; t != last; ++t) {
        auto it = r.byId.find(t->second);
        if (it == r.byId.end()) continue;
        out.push_back(std::move(it->second));
        r.byId.erase(it);
    }
    r.byTarget.erase(first, last);
    return out;
}

}  // namespace

int WatchDestroy(Object& target, std::function<void()> fn) {
    if (target.IsDestroyed()) {
        if (fn) fn();
        return 0;
    }
    auto& r = R();
    std::lock_guard lock(r.mutex);
    int id = r.nextId++;
    r.byId.emplace(id, Watch{&target, std::move(fn)});
    r.byTarget.emplace(&target, id);
    target.watched_ = true;
    return id;
}

void UnwatchDestroy(int id) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    auto it = r.byId.find(id);
    if (it == r.byId.end()) return;
    auto [first, last] = r.byTarget.equal_range(it->second.target);
    for (auto t = first; t != last; ++t) {
        if (t->second == id) {
            r.byTarget.erase(t);
            break;
        }
    }
    r.byId.erase(it);
}

void NotifyDestroyed(const Object& target) {
    auto& r = R();
    std::vector<Watch> due;
    {
        std::lock_guard lock(r.mutex);
        if (r.byTarget.empty()) return;
        due = TakeAll(r, &target);
    }
    for (auto& d : due) {
        if (d.fn) d.fn();
    }
}

}  // namespace detail

// An object that goes without Destroy (never attached, or a runtime-less test) leaves no watch
// behind for a later object at the same address.
Object::~Object() {
    if (!watched_) return;
    auto& r = detail::R();
    std::lock_guard lock(r.mutex);
    detail::TakeAll(r, this);
}

}  // namespace engine
