#pragma once
// The check-in panel's own measures and colours, and the small controls its two screens share.
#include <functional>
#include <string>

#include "app/kit/Theme.h"
#include "engine/core/Geometry.h"
#include "engine/core/SceneObject.h"

namespace CheckInLook {

// The panel rests 142 units below the screen's top, so its lowest 142 units stay off screen.
inline constexpr float kPanelDrop = 142;
// Mood pictures are drawn at this size and shown smaller.
inline constexpr float kMoodRaster = 256;

// The mood buttons: the selected one deep teal, the others white at half strength.
inline constexpr engine::Color kChoiceSelected{15 / 255.f, 82 / 255.f, 91 / 255.f, 1};
inline constexpr engine::Color kChoiceIdle{1, 1, 1, 127 / 255.f};

// The switches: a pill whose knob travels 76 units, lime when on, grey when off.
inline constexpr float kSwitchWidth = 160;
inline constexpr float kSwitchHeight = 84;
inline constexpr float kSwitchTravel = 76;
inline constexpr engine::Color kSwitchOnColor{175 / 255.f, 208 / 255.f, 56 / 255.f, 1};
inline constexpr engine::Color kSwitchOffColor{201 / 255.f, 201 / 255.f, 201 / 255.f, 1};

// A switch named `name` under `parent`: child 0 its background, child 1 its knob.
engine::SceneObject& Switch(engine::SceneObject& parent, const std::string& name, bool on,
                            std::function<void()> onTap);
// A row `width` wide and a list row high hanging from y `top` of `parent`: `text` on the left
// and, at its right end, a switch named `switchName` (as `Switch` makes it). Gives the switch.
engine::SceneObject& SwitchRow(engine::SceneObject& parent, const std::string& rowName, const std::string& text,
                               float top, float width, const std::string& switchName, bool on,
                               std::function<void()> onTap);
// A close button in the top right corner of `parent`.
engine::SceneObject& CloseButton(engine::SceneObject& parent, std::function<void()> onTap);

}  // namespace CheckInLook
