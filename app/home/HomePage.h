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
    // The couple's level as last computed (index into the landing controller's levels; -1: none).
    int coupleLevel = -1;
    // The home page's builds (one per account load that asked for it).
    int initCount = 0;
    engine::Handle<engine::Label> greeting;
    engine::Handle<engine::SceneObject> popupBackground;
    // The home popups by index (6: the couple was unpaired, 9: the golden milestone).
    std::vector<engine::Handle<engine::SceneObject>> popups;

    void Awake() override { Instance = this; }

    // Builds the home page's objects under `page` (the page shell's home page).
    void Build(engine::SceneObject& page);
    // Fills the page for the signed-in user once the game catalogue is in, then uncovers the screen.
    void InitHomePage(bool fromsettings);
    // The couple level from the couple's points; with 0 the progress counts from no points.
    void CalculateCoupleLevel(int SettedXP);
    // Shows the popup background and popup `index`, hides the bottom bar.
    void OpenPopUp(int index);

  private:
    engine::Task<void> InitTask(bool fromsettings);
};
