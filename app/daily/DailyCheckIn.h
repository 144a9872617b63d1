#pragma once
// The weekly mood check-in's controller.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

class DailyCheckIn : public engine::Behaviour {
  public:
    static inline engine::Handle<DailyCheckIn> Instance;

    void Awake() override { Instance = this; }
};
