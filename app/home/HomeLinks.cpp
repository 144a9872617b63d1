/*
 * Forwards the home tab's requests to the objects that own the screens. Each call looks its owner
 * up through that class's Instance handle at the moment of use and keeps no pointer, so owners may
 * come and go between calls. The last two functions write into the dashboard's labels and picture
 * themselves instead of calling a member of it.
 */
#include "app/home/HomeLinks.h"

#include <string>

#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/home/MainManager.h"
#include "app/home/NotificationCenter.h"
#include "app/startup/LandingManager.h"

namespace HomeLinks {

namespace {

MainManager* Dashboard() { return MainManager::Instance.Get(); }

}  // namespace

void OpenPackPanel() {
    // From the home tab the panel opens at the centre; without a partner the dashboard opens the
    // pairing sheet instead.
    if (auto* main = Dashboard()) main->OpenPackFloating({0, 0}, false);
}

void GoToGame(int gameId) {
    if (auto* store = GlobalDataStore::Instance.Get()) store->GoToGame(gameId, false);
}

// The plan's poll item opens the panel without the dashboard's own "open" event.
void OpenPoll() {
    if (auto* main = Dashboard()) main->OpenPoll(true);
}

void OpenDailyCheckIn() {
    if (auto* main = Dashboard()) main->OpenDailyCheckIn();
}

void SetupHeader() {
    if (auto* main = Dashboard()) main->SetupDataInTopContainer();
}

void RemindOfCompletedGames() {
    if (auto* main = Dashboard()) main->GetCompletedGames();
}

void ReloadNotifications() {
    if (auto* center = NotificationCenter::Instance.Get()) center->CheckFile();
}

void ShowTestingInfo() {
    // Each lookup depends on the one before, so a missing dashboard, text object or label all end
    // as a null label and are caught by one check.
    auto* main = Dashboard();
    auto* info = main ? main->testingInfoText.Get() : nullptr;
    auto* label = info ? info->GetComponent<engine::Label>() : nullptr;
    auto* landing = LandingManager::Instance.Get();
    if (!label || !GameData::myUser) return;
    const auto& user = *GameData::myUser;
    // The landing manager is optional here: without it the build shows as 0.
    std::string text =
        "ID: " + std::to_string(user.id) + ", Android, B: " + std::to_string(landing ? landing->appBuild : 0);
    // The slot is added only for a paired user. User 42 on build 17 in slot 0 reads "ID: 42,
    // Android, B: 17, UserA"; unpaired, the text stops after the build.
    if (user.data && user.data->partnerId)
        text += GlobalDataStore::WhichUserInRelation() == 0 ? ", UserA" : ", UserB";
    label->SetText(text);
}

void ShowLevelBadge(const std::string& name, std::shared_ptr<engine::media::Sprite> picture) {
    auto* main = Dashboard();
    auto* badge = main ? main->item1Normal.Get() : nullptr;
    if (!badge) return;
    auto* nameObject = badge->Find("Name");
    // Name and picture are set independently: a missing child skips only its own part, and a null
    // picture leaves the current one in place.
    if (auto* label = nameObject ? nameObject->GetComponent<engine::Label>() : nullptr) label->SetText(name);
    auto* icon = badge->Find("Icon");
    if (auto* image = icon ? icon->GetComponent<engine::Image>() : nullptr; image && picture)
        image->SetSprite(picture);
}

}  // namespace HomeLinks
