#include "app/home/HomePage.h"

#include "app/core/GameData.h"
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
