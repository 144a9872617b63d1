#pragma once
// One filter tab of the home notification list: a tap outlines every tab beside it and shows
// this one chosen (no outline, the chosen fill and label colour).
#include "engine/core/Behaviour.h"
#include "engine/core/Geometry.h"

class NotificationFilterBTN : public engine::Behaviour {
  public:
    engine::Color selecteduttonFont;  // the label colour of the chosen tab
    engine::Color buttonFont;         // the label colour of the other tabs
    engine::Color borderColor;        // the outline of the tabs not chosen
    // The tab's fill, chosen and not: with the outline gone, the fill sets the chosen tab apart.
    engine::Color selectedFill = engine::Color::White();
    engine::Color fill = engine::Color::White();

    void ClickMe();
};
