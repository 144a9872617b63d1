// The home page's popups that exist so far: the golden milestone popup is the landing
// controller's (it owns the couple's points and levels).
#include "app/core/LudraAnalyticsManager.h"
#include "app/home/HomePage.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"

void HomePage::OpenPopUp(int index) {
    if (index == 9) {
        if (auto* landing = LandingManager::Instance.Get()) landing->OpenGoldenPopup();
        return;
    }
    if (auto* background = popUpBackground.Get()) background->SetActive(true);
    if (index >= 0 && index < static_cast<int>(popUps.size())) {
        if (auto* popup = popUps[index].Get()) popup->SetActive(true);
    } else {
        engine::Log::Info("[home] popup {} is not built yet", index);
    }
    openedPopUp = index;
    if (auto* landing = LandingManager::Instance.Get()) landing->DisableNav();
    if (index == 0 || index == 1) {
        LudraAnalyticsManager::Send("Main", "open", LandingManager::GetEventNormalParameters());
    }
}

void HomePage::CalculateCoupleLevel(int level) {
    if (auto* landing = LandingManager::Instance.Get(); landing && level < 0) level = landing->LevelOf(landing->combainedXPoints);
    engine::Log::Info("[home] couple level {}", level);
}
