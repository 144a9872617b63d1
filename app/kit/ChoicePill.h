#pragma once
// A pill among a few exclusive answers (one is chosen): unselected it is a faint tint of its
// colour with a light label; selected, the full colour, a bold label and a check mark. It starts
// unselected. The pill owns its tree and its look; a screen changes it only through SetSelected.
//
// Tree: the pill (a button whose image carries the tint) / 0 "Text", 1 "Mark".
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace kit {

class ChoicePill : public engine::Behaviour {
  public:
    // The image alpha of an unselected pill, and of a selected one.
    static constexpr float unselectedAlpha = 0.2f;
    static constexpr float selectedAlpha = 1.f;

    // Builds a pill `width` wide of the secondary height in `fill`, its label in `labelColor`.
    static ChoicePill& Build(engine::SceneObject& parent, std::string name, std::string text,
                             engine::Color fill, engine::Color labelColor, float width);

    // Selected: the label bold, the image at full alpha, the mark shown; unselected: the label
    // light, the image faint (its colour kept), the mark hidden.
    void SetSelected(bool selected);
    bool IsSelected() const { return selected_; }

    engine::Button* button() const { return button_.Get(); }
    engine::Label* label() const { return label_.Get(); }

  private:
    engine::Handle<engine::Button> button_;
    engine::Handle<engine::Image> image_;
    engine::Handle<engine::Label> label_;
    engine::Handle<engine::SceneObject> mark_;
    bool selected_ = false;
};

}  // namespace kit
