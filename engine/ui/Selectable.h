#pragma once
// Base of the widgets a person operates (buttons, toggles, sliders, text inputs). A widget is
// interactable when its own flag is on, it is active and enabled, and no alpha group above it
// (up to one that ignores its parents) has interactable off.
#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Selectable : public Behaviour {
  public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;

    bool IsInteractable() const;
    void SetInteractable(bool v) { interactable = v; }
};

}  // namespace engine
