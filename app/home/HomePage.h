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

    // Opens home popup `index`; 9 is the golden milestone popup of a new couple level.
    void OpenPopUp(int index);
    // Redraws the couple-level badge; -1 reads the level from the couple's points.
    void CalculateCoupleLevel(int level);
};
