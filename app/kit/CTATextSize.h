#pragma once
// Sizes the text of a call-to-action (its object's third child) to the text's own size when it
// starts, and gives it the "start playing" text on demand.
#include "engine/core/Behaviour.h"

namespace engine {
class Label;
}

class CTATextSize : public engine::Behaviour {
  public:
    void Start() override;
    void ChangeText();

  private:
    engine::Label* Text() const;
};
