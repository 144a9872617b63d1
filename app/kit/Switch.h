#pragma once
// An on/off switch: a pill (child 0 "Background", lime when on, `line` grey when off) and its
// knob (child 1 "Knob"), which sits at the right end when on and travels 76 units left when
// off. The switch is a button; what a tap does is the screen's.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

namespace kit {

class Switch : public engine::Behaviour {
  public:
    static constexpr float kWidth = 160;
    static constexpr float kHeight = 84;
    static constexpr float kTravel = 76;
    static constexpr float kFlipSeconds = 0.2f;

    static Switch& Make(engine::SceneObject& parent, std::string name, bool on, std::function<void()> onTap);

    // Shows the switch on or off: the knob moves over `seconds` (at once for 0) and the pill
    // takes its colour.
    void SetOn(bool on, float seconds = kFlipSeconds);
    bool on() const { return on_; }

  private:
    engine::Handle<engine::Image> background_, knob_;
    bool on_ = false;
};

// A list-row-high row `width` wide: `text` on the left and a switch named `switchName` at its
// right end. Gives the switch.
Switch& SwitchRow(engine::SceneObject& parent, std::string rowName, const std::string& text, float width,
                  std::string switchName, bool on, std::function<void()> onTap);

}  // namespace kit
