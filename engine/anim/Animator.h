#pragma once
// An animation controller: design-time animations as named states with durations, moved between
// by triggers set in code (state A --trigger--> state B) or, when a state's time is up, by its
// next state. A state raises named events at set times; each calls the method registered under
// that name by the behaviours on the animator's object (see AnimationEventReceiver). A state may
// also drive float properties along keyframes, or start tweens when it is entered.
//
//     auto& anim = slide.AddComponent<engine::Animator>();
//     anim.AddState("Idle", 0);
//     anim.AddState("Swipe", 0.6).AddEvent(0.3, "NextAnimation").AddEvent(0.6, "AnimationDone").Then("Idle");
//     anim.AddTransition("Idle", "Swipe", "Swipe");
//     anim.SetTrigger("Swipe");
//
// The first state added is the default one. Enabling the animator (again) starts it over in its
// default state with no trigger set. It is stepped once per frame in the animation phase.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

struct AnimationEvent {
    double time = 0;  // seconds into the state
    std::string name;
};

// A float property set along keyframes (seconds into the state, value), linear in between.
struct AnimationCurve {
    std::function<void(float)> setter;
    std::vector<std::pair<double, float>> keys;
    float ValueAt(double time) const;
};

struct AnimatorState {
    std::string name;
    double duration = 0;
    bool loop = false;  // plays again from its start instead of ending
    std::string next;   // entered when a state that does not loop reaches its end
    double speed = 1;
    std::vector<AnimationEvent> events;
    std::vector<AnimationCurve> curves;
    std::function<void()> onEnter;
    std::function<void()> onExit;

    AnimatorState& Then(std::string nextState) { return next = std::move(nextState), *this; }
    AnimatorState& Loop(bool value = true) { return loop = value, *this; }
    AnimatorState& Speed(double value) { return speed = value, *this; }
    AnimatorState& AddEvent(double time, std::string eventName);
    AnimatorState& AddCurve(std::function<void(float)> setter, std::vector<std::pair<double, float>> keys);
    AnimatorState& OnEnter(std::function<void()> fn) { return onEnter = std::move(fn), *this; }
    AnimatorState& OnExit(std::function<void()> fn) { return onExit = std::move(fn), *this; }
};

class Animator : public Behaviour {
  public:
    // The state's reference stays valid for the animator's life.
    AnimatorState& AddState(std::string name, double duration);
    AnimatorState* GetState(std::string_view name) const;
    void SetDefaultState(std::string_view name);
    // `from` "*" (or empty) means any state.
    void AddTransition(std::string from, std::string trigger, std::string to);
    void AddEvent(std::string_view state, double time, std::string eventName);

    // A trigger stays set until a transition from the state playing takes it.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(std::string_view name) const;
    // Plays `state` from `normalizedTime` (0 = its start) at once.
    void Play(std::string_view state, double normalizedTime = 0);

    const std::string& currentState() const;
    bool IsInState(std::string_view name) const { return currentState() == name; }
    // Passes completed plus the fraction of the current one; 1 once a state has ended.
    double normalizedTime() const;
    double stateTime() const { return time_; }

    double speed = 1;
    bool unscaledTime = false;

    // One step of `dt` seconds (the frame loop calls it; tests may too).
    void Advance(double dt);

    void Awake() override;
    void OnEnable() override;

  private:
    struct Transition {
        std::string from, trigger, to;
    };

    void Enter(AnimatorState* state, double time);
    // Fires the current state's events up to `time`; false when an event changed what plays.
    bool FireEventsUpTo(double time);
    void Dispatch(const std::string& eventName);
    void ApplyCurves(double time);
    bool TakeTrigger();

    std::vector<std::unique_ptr<AnimatorState>> states_;
    AnimatorState* default_ = nullptr;
    AnimatorState* current_ = nullptr;
    std::vector<Transition> transitions_;
    std::vector<std::string> triggers_;
    double time_ = 0;
    int loopsDone_ = 0;
    size_t nextEvent_ = 0;
    uint64_t generation_ = 0;  // bumped on every state change
};

}  // namespace engine
