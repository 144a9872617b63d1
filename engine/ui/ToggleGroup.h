#pragma once
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class Toggle;

// At most one of its toggles is on; with allowSwitchOff false, tapping the one that is on keeps it on.
class ToggleGroup : public Behaviour {
  public:
    bool allowSwitchOff = false;

    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // Turns the others off (the toggle calls it when it turns on).
    void NotifyOn(Toggle* t);
    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff();

  private:
    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine
