#pragma once
// The home page controller. This file carries what the backend services read of it.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

class HomePage : public engine::Behaviour {
  public:
    static inline engine::Handle<HomePage> Instance;
    // Id of today's featured game of the week.
    int targetID = 0;
    // Id of today's sub-category.
    int todaySubCatId = 0;

    void Awake() override { Instance = this; }
};
