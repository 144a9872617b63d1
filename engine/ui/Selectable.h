#pragma once
// Base of the widgets a person operates (buttons, toggles, sliders, text inputs). A widget is
// interactable when its own flag is on, it is active and enabled, and no alpha group above it
// (up to one that ignores its parents) has interactable off.
#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Selectable : public Behaviour {
  public:
    Handle<Graphic> targetGraphic;

    // Its own flag; IsInteractable() also asks its object and the alpha groups above it.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool IsInteractable() const;

  private:
    bool interactable_ = true;
};

}  // namespace engine
