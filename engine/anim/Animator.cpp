/*
 * Plays named animation states through frame time, raising their events, driving their curves and
 * moving on by trigger or when a state runs out. Awake lists each animator with a system that the
 * runtime's animate phase steps; each active one gets Advance, which takes a trigger, then spends
 * the frame's seconds over as many states as they cover. TakeTrigger, Play and the end of a state
 * all change state through Enter, which bumps generation_. Callbacks, event methods and curve
 * setters may call back into the animator, so the code compares generation_ afterwards to notice
 * that another state is playing.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Frame times are summed in floating point; this close to a set time counts as on it.
constexpr double kSnap = 1e-7;

// Steps every animator of the current runtime in the animation phase. The runtime's hook owns it,
// so it goes with the runtime.
class AnimatorSystem {
  public:
    // Held weakly so that this static does not keep the system alive: once the hook is gone the
    // lock fails, and the next call hooks a fresh list into the runtime current then.
    static AnimatorSystem& Current() {
        static std::weak_ptr<AnimatorSystem> current;
        if (auto p = current.lock()) return *p;
        auto system = std::make_shared<AnimatorSystem>();
        Runtime::Current().AddHook(Runtime::Phase::Animate, [system] { system->Step(); });
        current = system;
        return *system;
    }

    void Add(Animator* a) { animators_.emplace_back(a); }

    // The count is taken first, so an animator added during the walk waits for the next frame, and
    // indexing survives the list growing. Dead handles go afterwards, since erasing mid-walk would
    // shift the indices; disabled animators stay listed.
    void Step() {
        size_t n = animators_.size();
        for (size_t i = 0; i < n; ++i) {
            Animator* a = animators_[i].Get();
            if (!a || !a->isActiveAndEnabled()) continue;
            double dt = a->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
            Runtime::Guard("animator", [a, dt] { a->Advance(dt); });
        }
        std::erase_if(animators_, [](const Handle<Animator>& h) { return !h; });
    }

  private:
    std::vector<Handle<Animator>> animators_;
};

}  // namespace

// Holds the first value before the first key and the last value after the last. With keys (0, 0)
// and (2, 10), time 0.5 gives f = 0.25 and a value of 2.5. The keys must be in time order.
float AnimationCurve::ValueAt(double time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].first) {
            auto [t0, v0] = keys[i - 1];
            auto [t1, v1] = keys[i];
            double f = t1 > t0 ? (time - t0) / (t1 - t0) : 1;
            return static_cast<float>(v0 + (v1 - v0) * f);
        }
    }
    return keys.back().second;
}

AnimatorState& AnimatorState::AddEvent(double time, std::string eventName) {
    AnimationEvent e{std::max(0.0, time), std::move(eventName)};
    // upper_bound places an event after those already at its time, so ties fire in the order they
    // were added. Firing walks the list with one index and needs it sorted.
    auto at = std::upper_bound(events.begin(), events.end(), e.time,
                               [](double t, const AnimationEvent& x) { return t < x.time; });
    events.insert(at, std::move(e));
    return *this;
}

AnimatorState& AnimatorState::AddCurve(std::function<void(float)> setter,
                                       std::vector<std::pair<double, float>> keys) {
    // Stable, so two keys at one time keep their order and make a jump: with (1, 0) and (1, 5),
    // time 1 gives 0 and anything later gives 5.
    std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
    curves.push_back({std::move(setter), std::move(keys)});
    return *this;
}

AnimatorState& Animator::AddState(std::string name, double duration) {
    auto s = std::make_unique<AnimatorState>();
    s->name = std::move(name);
    s->duration = std::max(0.0, duration);
    states_.push_back(std::move(s));
    if (!default_) default_ = states_.back().get();
    return *states_.back();
}

// Of several states with one name, the one added first is found.
AnimatorState* Animator::GetState(std::string_view name) const {
    for (auto& s : states_) {
        if (s->name == name) return s.get();
    }
    return nullptr;
}

void Animator::SetDefaultState(std::string_view name) {
    if (auto* s = GetState(name)) default_ = s;
}

void Animator::AddTransition(std::string from, std::string trigger, std::string to) {
    if (from.empty()) from.push_back('*');  // (assigning a literal trips a false g++ 12 warning)
    transitions_.push_back({std::move(from), std::move(trigger), std::move(to)});
}

void Animator::AddEvent(std::string_view state, double time, std::string eventName) {
    if (auto* s = GetState(state)) {
        s->AddEvent(time, std::move(eventName));
    } else {
        Log::Warning("[Animator] no state '{}' for the event '{}'", state, eventName);
    }
}

void Animator::SetTrigger(const std::string& name) {
    // Held at most once, so setting a trigger twice before it is taken causes one transition.
    if (!IsTriggerSet(name)) triggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) { std::erase(triggers_, name); }

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::Play(std::string_view state, double normalizedTime) {
    auto* s = GetState(state);
    if (!s) {
        Log::Warning("[Animator] '{}' has no state '{}'", name(), state);
        return;
    }
    // Playing the current state again restarts it, with its onExit and onEnter. Enter caps a start
    // beyond the end.
    Enter(s, std::max(0.0, normalizedTime) * s->duration);
}

const std::string& Animator::currentState() const {
    static const std::string none;
    if (current_) return current_->name;
    return default_ ? default_->name : none;
}

double Animator::normalizedTime() const {
    const AnimatorState* s = current_ ? current_ : default_;
    // A zero-length state counts as ended once entered, which also avoids dividing by zero.
    // Otherwise two passes done and 0.3 s into a 0.6 s state give 2.5.
    if (!s || s->duration <= 0) return s && current_ ? 1 : 0;
    return loopsDone_ + time_ / s->duration;
}

void Animator::Awake() { AnimatorSystem::Current().Add(this); }

// No state is entered here: current_ stays null until Play or the next Advance. The state left
// behind gets no onExit.
void Animator::OnEnable() {
    // Like a freshly loaded controller: the default state from its start, no trigger pending.
    current_ = nullptr;
    triggers_.clear();
    time_ = 0;
    loopsDone_ = 0;
    nextEvent_ = 0;
}

void Animator::Enter(AnimatorState* state, double time) {
    AnimatorState* previous = current_;
    // Bumped before the callbacks run, so if onExit calls Play, that inner change stands and this
    // state's onEnter is skipped.
    ++generation_;
    current_ = state;
    time_ = std::min(time, state->duration);
    loopsDone_ = 0;
    // Playing a 0.6 s state from 0.5 puts time_ at 0.3: an event at 0.2 is passed over, one at 0.3
    // still fires.
    nextEvent_ = 0;
    // Events before the starting point of a Play from the middle do not fire.
    while (nextEvent_ < state->events.size() && state->events[nextEvent_].time < time_ - kSnap) ++nextEvent_;
    uint64_t gen = generation_;
    if (previous && previous->onExit) previous->onExit();
    if (gen == generation_ && state->onEnter) state->onEnter();
}

// Takes at most one transition per call: the first, in the order added, that fits the state and
// has its trigger set. The order of the triggers does not matter.
bool Animator::TakeTrigger() {
    for (auto& t : transitions_) {
        if (t.from != "*" && t.from != current_->name) continue;
        auto it = std::find(triggers_.begin(), triggers_.end(), t.trigger);
        if (it == triggers_.end()) continue;
        auto* to = GetState(t.to);
        // An unknown target leaves the trigger set, so a later transition can still take it.
        if (!to) continue;
        // Cleared before Enter, so a callback that sets the same trigger again is not undone.
        triggers_.erase(it);
        Enter(to, 0);
        return true;
    }
    return false;
}

void Animator::Dispatch(const std::string& eventName) {
    bool received = false;
    auto components = object().components();  // a method may add or remove components
    for (auto& c : components) {
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(c.get());
        if (!receiver || c->IsDestroyed()) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
        // The call stands first so that the remaining receivers get the event too; the other way
        // round, || would skip them after one success.
        received = receiver->OnAnimationEvent(eventName) || received;
        if (IsDestroyed()) return;
    }
    if (!received) {
        Log::Warning("[Animator] event '{}' of state '{}' on '{}' has no receiver", eventName, currentState(),
                     name());
    }
}

bool Animator::FireEventsUpTo(double time) {
    uint64_t gen = generation_;
    while (current_ && nextEvent_ < current_->events.size() &&
           current_->events[nextEvent_].time <= time + kSnap) {
        // The index moves on before the call, so a method that re-enters the state keeps its reset
        // index. The name is copied because adding events could move the strings.
        std::string eventName = current_->events[nextEvent_++].name;
        Dispatch(eventName);
        if (gen != generation_ || !isActiveAndEnabled()) return false;
    }
    return true;
}

void Animator::ApplyCurves(double time) {
    for (auto& c : current_->curves) {
        if (c.setter) c.setter(c.ValueAt(time));
    }
}

void Animator::Advance(double dt) {
    if (!current_) {
        if (!default_) return;
        Enter(default_, 0);
    }
    // Triggers come before time, so a state entered here gets this frame's whole dt.
    TakeTrigger();
    double remaining = std::max(0.0, dt) * speed;
    // A chain of zero-length states could go round forever; a frame walks at most this many.
    for (int hops = 0; current_ && hops < 32; ++hops) {
        AnimatorState& s = *current_;
        uint64_t gen = generation_;
        double to = time_ + remaining * s.speed;
        bool ends = to >= s.duration - kSnap;
        if (!ends) {
            time_ = to;
            if (!FireEventsUpTo(to)) return;
            ApplyCurves(to);
            return;
        }
        // Divided by the state's speed to get frame time back for the next state. From 0.5 s in a
        // 0.6 s state at speed 2, 0.2 s reaches 0.9, so 0.3 / 2 = 0.15 s carries over.
        double leftover = s.speed > 0 ? std::max(0.0, (to - s.duration) / s.speed) : 0;
        time_ = s.duration;
        if (!FireEventsUpTo(s.duration)) return;
        ApplyCurves(s.duration);
        // A curve setter may have called Play; going on would then rewind or replace the new
        // state.
        if (gen != generation_) return;
        // A zero-length state is not looped, as it would wrap without using any time.
        if (s.loop && s.duration > 0) {
            time_ = 0;
            ++loopsDone_;
            nextEvent_ = 0;
        } else if (!s.next.empty()) {
            auto* next = GetState(s.next);
            if (!next) {
                Log::Warning("[Animator] '{}' has no state '{}' after '{}'", name(), s.next, s.name);
                return;
            }
            Enter(next, 0);
            if (gen + 1 != generation_) return;  // its enter callback changed the state again
        } else {
            return;  // stays at its end
        }
        remaining = leftover;
    }
}

}  // namespace engine
