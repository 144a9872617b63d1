// The home page's popups that exist so far: the golden milestone popup is the landing
// controller's (it owns the couple's points and levels).
#include "app/home/HomePage.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"

void HomePage::OpenPopUp(int index) {
    if (index != 9) {
        engine::Log::Info("[home] popup {} is not built yet", index);
        return;
    }
    if (auto* landing = LandingManager::Instance.Get()) landing->OpenGoldenPopup();
}

void HomePage::CalculateCoupleLevel(int level) {
    if (auto* landing = LandingManager::Instance.Get(); landing && level < 0) level = landing->LevelOf(landing->combainedXPoints);
    engine::Log::Info("[home] couple level {}", level);
}
