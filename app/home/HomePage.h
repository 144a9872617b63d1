#pragma once
// The home page controller. This file carries what the start-up and backend services call of
// it; today's plan, the streaks and the popups' contents are built with the home subsystem.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/ui/Label.h"

class HomePage : public engine::Behaviour {
  public:
    static inline engine::Handle<HomePage> Instance;
    // Id of today's featured game of the week.
    int targetID = 0;
    // Id of today's sub-category.
    int todaySubCatId = 0;
    // The home page's builds (one per account load that asked for it).
    int initCount = 0;
    engine::Handle<engine::Label> greeting;

    void Awake() override { Instance = this; }

    // Builds the home page's objects under `page` (the page shell's home page).
    void Build(engine::SceneObject& page);
    // Fills the page for the signed-in user once the game catalogue is in, then uncovers the screen.
    void InitHomePage(bool fromsettings);
    // Opens home popup `index`; 9 is the golden milestone popup of a new couple level.
    void OpenPopUp(int index);
    // Redraws the couple-level badge; -1 reads the level from the couple's points.
    void CalculateCoupleLevel(int level);

  private:
    engine::Task<void> InitTask(bool fromsettings);
};
