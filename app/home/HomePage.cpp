#include "app/home/HomePage.h"

#include "app/core/GameData.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/LxLocManager.h"
#include "app/home/WaitingManager.h"
#include "app/startup/LandingManager.h"

void HomePage::InitHomePage(bool fromsettings) { InitTask(fromsettings); }

engine::Task<void> HomePage::InitTask(bool /*fromsettings*/) {
    auto self = co_await engine::Bind(this);
    while (!LandingManager::gamesLoaded) co_await engine::Delay(10);
    ++initCount;
    if (auto* label = greeting.Get()) {
        std::string text = LxLocManager::text("HomePage/goodMorning");
        std::string name = GameData::myUser ? GameData::myUser->name.value_or("") : "";
        if (auto at = text.find("{partner}"); at != std::string::npos) text.replace(at, 9, name);
        label->SetText(text);
    }
    if (auto* waiting = WaitingManager::Instance.Get()) waiting->HideWaiting();
}

void HomePage::CalculateCoupleLevel(int SettedXP) {
    auto* landing = LandingManager::Instance.Get();
    int points = SettedXP == 0 || !landing ? 0 : landing->combainedXPoints;
    coupleLevel = points > 0 ? 0 : -1;
}

void HomePage::OpenPopUp(int index) {
    if (auto* background = popupBackground.Get()) background->SetActive(true);
    if (index >= 0 && index < static_cast<int>(popups.size())) {
        if (auto* popup = popups[static_cast<size_t>(index)].Get()) popup->SetActive(true);
    }
    if (auto* landing = LandingManager::Instance.Get()) landing->DisableNav();
    if (index == 0 || index == 1)
        LudraAnalyticsManager::Send("Main", "open", LandingManager::GetEventNormalParameters());
}
