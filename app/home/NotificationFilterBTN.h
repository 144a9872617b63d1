#pragma once
// One filter tab of the home notification list: a tap outlines every tab beside it and shows
// this one chosen (no outline, the chosen label colour).
#include "engine/core/Behaviour.h"
#include "engine/core/Geometry.h"

class NotificationFilterBTN : public engine::Behaviour {
  public:
    engine::Color selecteduttonFont;  // the label colour of the chosen tab
    engine::Color buttonFont;         // the label colour of the other tabs
    engine::Color borderColor;        // the outline of the tabs not chosen

    void ClickMe();
};
