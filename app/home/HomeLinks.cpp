#include "app/home/HomeLinks.h"

#include <string>

#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "app/home/HomePage.h"
#include "app/home/MainManager.h"
#include "app/home/NotificationCenter.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"

namespace HomeLinks {

void OpenPackPanel() { engine::Log::Info("[home] pack panel"); }

void GoToGame(int gameId) {
    if (auto* store = GlobalDataStore::Instance.Get()) store->GoToGame(gameId, false);
}

void OpenPoll() { engine::Log::Info("[home] poll panel"); }

void OpenDailyCheckIn() { engine::Log::Info("[home] check-in panel"); }

void SetupHeader() {
    auto* home = HomePage::Instance.Get();
    auto* label = home ? home->greeting.Get() : nullptr;
    if (!label) return;
    std::string text = LxLocManager::text("HomePage/goodMorning");
    std::string name = GameData::myUser ? GameData::myUser->name.value_or("") : "";
    if (auto at = text.find("{partner}"); at != std::string::npos) text.replace(at, 9, name);
    label->SetText(text);
}

void RemindOfCompletedGames() { engine::Log::Info("[home] replay reminders of the completed games"); }

void ReloadNotifications() {
    if (auto* center = NotificationCenter::Instance.Get()) center->CheckFile();
}

void ShowTestingInfo() {
    auto* main = MainManager::Instance.Get();
    auto* info = main ? main->testingInfoText.Get() : nullptr;
    auto* label = info ? info->GetComponent<engine::Label>() : nullptr;
    auto* landing = LandingManager::Instance.Get();
    if (!label || !GameData::myUser) return;
    const auto& user = *GameData::myUser;
    std::string text = "ID: " + std::to_string(user.id) + ", Android, B: " + std::to_string(landing ? landing->appBuild : 0);
    if (user.data && user.data->partnerId) text += GlobalDataStore::WhichUserInRelation() == 0 ? ", UserA" : ", UserB";
    label->SetText(text);
}

void ShowLevelBadge(const std::string& name, std::shared_ptr<engine::media::Sprite> /*picture*/) {
    engine::Log::Info("[home] couple level {}", name);
}

}  // namespace HomeLinks
