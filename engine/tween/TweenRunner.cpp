#include "engine/tween/TweenRunner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace engine {
TweenRunner& TweenRunner::Current() {
    // The runtime's hooks own the runner, so it goes with the runtime that stepped it.
    static std::weak_ptr<TweenRunner> current;
    if (auto p = current.lock()) return *p;
    auto& runtime = Runtime::Current();
    auto runner = std::make_shared<TweenRunner>();
    runtime.AddHook(Runtime::Phase::Animate, [runner] { runner->Step(); });
    runtime.AddHook(Runtime::Phase::Shutdown, [runner] { runner->Shutdown(); });
    current = runner;
    return *runner;
}

uint32_t TweenRunner::NextSeed() { return Random::Shared().NextUInt(); }

void TweenRunner::SetRandomSeed(uint32_t seed) { Random::Seed(seed); }

Tween& TweenRunner::Add(std::shared_ptr<Tween> tween) {
    Tween& ref = *tween;
    tweens_.push_back(std::move(tween));
    if (shutDown_) ref.End(false);  // nothing steps it any more
    return ref;
}

std::shared_ptr<Tween> TweenRunner::Detach(Tween* tween) {
    // The entry stays in place (the frame loop may be iterating); it is dropped after the step
    // because it now has a parent.
    for (auto& t : tweens_) {
        if (t.get() == tween) return t;
    }
    return nullptr;
}

bool TweenRunner::Running(const Tween& t) const { return !t.IsDestroyed() && !t.parent_; }

void TweenRunner::Step() {
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        auto t = tweens_[i];
        if (!Running(*t)) continue;
        double dt = t->unscaled_ ? Time::unscaledDeltaTime : Time::deltaTime;
        try {
            t->Advance(dt);
        } catch (const std::exception& e) {
            Log::Error("unhandled exception in tween: {}", e.what());
            t->End(false);
        } catch (...) {
            Log::Error("unhandled exception in tween");
            t->End(false);
        }
    }
    std::erase_if(tweens_, [this](const std::shared_ptr<Tween>& t) { return !Running(*t); });
}

int TweenRunner::Kill(const Object& target, bool complete) {
    int killed = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        auto t = tweens_[i];
        if (!Running(*t) || !t->Targets(target)) continue;
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenRunner::KillAll(bool complete) {
    int killed = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        auto t = tweens_[i];
        if (!Running(*t)) continue;
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenRunner::ActiveCount() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [this](auto& t) { return Running(*t); }));
}

int TweenRunner::CountFor(const Object& target) const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [&](auto& t) { return Running(*t) && t->Targets(target); }));
}

void TweenRunner::Shutdown() {
    // Every object is gone by now; ending the tweens here lets tasks awaiting them finish while the
    // runtime still drains its queue.
    shutDown_ = true;
    auto all = std::move(tweens_);
    tweens_.clear();
    for (auto& t : all) t->End(false);
}

}  // namespace engine
