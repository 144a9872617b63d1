#pragma once
// Pulses its object: scales to 1.1 and back, half a second each way, for as long as it lives.
#include "engine/core/Behaviour.h"

class DoBouncy : public engine::Behaviour {
  public:
    void Start() override;
};
