#pragma once
// Spins its object clockwise, one turn every five seconds, for as long as it lives.
#include "engine/core/Behaviour.h"

class DoRotate : public engine::Behaviour {
  public:
    void Start() override;
};
