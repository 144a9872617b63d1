#pragma once
// One bar of a poll's result chart: a rounded box (child 0 of the row, carrying the bar's
// background) holding the bar's fill, the option's text and the percentage at its right end. A
// marker (the chooser's avatar) can be placed on the row beside the box.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Geometry.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace kit {

class PollResultBar : public engine::Behaviour {
  public:
    // Builds a bar `width` x `height` named `name` under `parent`; the row lays itself out as
    // that size in a layout group.
    static PollResultBar& Make(engine::SceneObject& parent, std::string name, float width, float height);

    // The share `fill` (0 to 1) of the votes, the option's text and the percentage text.
    void SetResult(float fill, const std::string& choice, const std::string& percentText);
    // The sizes of the row, its box and the option's text box.
    void SetRowSize(engine::Vec2 size);
    void SetBoxSize(engine::Vec2 size);
    void SetChoiceSize(engine::Vec2 size);
    void SetChoiceFontSize(float size);
    // The fill in `color`, the box's background in the same colour at `backgroundAlpha`.
    void SetTint(engine::Color color, float backgroundAlpha);
    void SetFillColor(engine::Color color);
    // Places `marker`, made under this row, at the row's right end (`size` square when
    // positive), and the box at the row's start.
    void PlaceMarker(engine::SceneObject& marker, float size);

    engine::Handle<engine::Label> percentage;
    engine::Handle<engine::Label> choice;
    engine::Handle<engine::Image> fill;

  private:
    engine::Handle<engine::Image> box_;
};

}  // namespace kit
