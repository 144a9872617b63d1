#pragma once
// Receives the named events of the animator on the same object, the way a design-time animation
// calls a behaviour's method by name. A behaviour mixes it in and registers its methods by name:
//
//     class WelcomeCarousel : public engine::Behaviour, public engine::AnimationEventReceiver {
//         void Awake() override { AddAnimationEvent("NextAnimation", [this] { NextAnimation(); }); }
//     };
#include <functional>
#include <map>
#include <string>

namespace engine {

class AnimationEventReceiver {
  public:
    virtual ~AnimationEventReceiver() = default;

    // Registers the method an event of that name calls (replacing one registered before).
    void AddAnimationEvent(std::string name, std::function<void()> method) {
        animationEvents_[std::move(name)] = std::move(method);
    }
    void RemoveAnimationEvent(const std::string& name) { animationEvents_.erase(name); }

    // Calls the method registered under `name`; returns whether there was one. Override to
    // dispatch some other way.
    virtual bool OnAnimationEvent(const std::string& name) {
        auto it = animationEvents_.find(name);
        if (it == animationEvents_.end() || !it->second) return false;
        auto method = it->second;  // the method may replace its own registration
        method();
        return true;
    }

  private:
    std::map<std::string, std::function<void()>> animationEvents_;
};

}  // namespace engine
