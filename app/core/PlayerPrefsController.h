#pragma once
// A developer control: resets the daily poll's first-time flag.
#include "engine/core/Behaviour.h"

class PlayerPrefsController : public engine::Behaviour {
  public:
    void DeleteFirstTimePoll();
};
