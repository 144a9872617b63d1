// The landing controller's side of app/core: the helpers every screen shares (app/core/Shell.h)
// and the hooks through which the store, the asset loader and the remote configuration reach the
// screens above them.
#include <string>
#include <utility>

#include "app/core/AddressableManager.h"
#include "app/core/EconomyServices.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "app/core/Shell.h"
#include "app/games/GameOpening.h"
#include "app/home/MainManager.h"
#include "app/home/RateUsChatButtons.h"
#include "app/home/ReplayReminders.h"
#include "app/kit/Buttons.h"
#include "app/startup/LandingManager.h"
#include "app/startup/StartupSprites.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"

// Builds the set of values sent along with analytics events. "first" and "sessionCount" carry the
// same count, and an unknown country is sent as "Unknown", whereas HandOverToOnboarding writes
// "NA".
LudraAnalyticsManager::Params Shell::GetEventNormalParameters() {
    LudraAnalyticsManager::Params p;
    p["first"] = static_cast<int64_t>(GameData::SessionCount());
    std::string country = "Unknown";
    if (GameData::user_info && GameData::user_info->countryCode) country = *GameData::user_info->countryCode;
    p["userCountry"] = country;
    p["playingLanguage"] = LxLocManager::Language();
    // A partner id of 0 counts as not paired, the same as a missing one.
    bool paired =
        GameData::myUser && GameData::myUser->data && GameData::myUser->data->partnerId.value_or(0) != 0;
    // Made a std::string so that text goes into the map, not a pointer to characters.
    p["paired"] = std::string(paired ? "Paired" : "Not Paired");
    p["sessionCount"] = static_cast<int64_t>(GameData::SessionCount());
    return p;
}

// Like the other forwards here, this looks the controller up on each call and does nothing when
// there is none, so screens can call it without checking first.
void Shell::EnableNav() {
    if (auto* landing = LandingManager::Instance.Get()) landing->EnableNav();
}

void Shell::DisableNav() {
    if (auto* landing = LandingManager::Instance.Get()) landing->DisableNav();
}

void Shell::UpdateXPointsUI(int xp) {
    if (auto* landing = LandingManager::Instance.Get()) landing->UpdateXPointsUI(xp);
}

// No value means there is no landing controller, which callers can tell apart from a real balance
// of 0.
std::optional<int> Shell::XPoints() {
    auto* landing = LandingManager::Instance.Get();
    if (!landing) return std::nullopt;
    return landing->xPoints;
}

// Changes only xPoints; the couple's combined total is not touched here. With 120 points, adding
// -20 leaves 100, and no lower limit is applied. As in RestoreTask, the total is written first and
// the display is then updated with 0.
void Shell::AddXPoints(int points) {
    auto* landing = LandingManager::Instance.Get();
    if (!landing) return;
    landing->xPoints += points;
    landing->UpdateXPointsUI(0);
}

// The animator is expected on the button's parent, not on the button itself. A button without a
// parent, or a parent without an animator, is passed over silently.
void Shell::OutroButtonAnimation(engine::Button* button) {
    if (!button) return;
    auto* parent = button->object().parent();
    if (!parent) return;
    if (auto* animator = parent->GetComponent<engine::Animator>()) animator->SetTrigger("PressButton");
}

void Shell::AddPressAnimation(engine::SceneObject& holder) { kit::AddPressAnimation(holder); }

// These members hand over to the same code as the Shell versions, so both ways of calling give the
// same result.
LudraAnalyticsManager::Params LandingManager::GetEventNormalParameters() {
    return Shell::GetEventNormalParameters();
}

void LandingManager::OutroButtonAnimation(engine::Button* button) { Shell::OutroButtonAnimation(button); }

void LandingManager::AddPressAnimation(engine::SceneObject& holder) { kit::AddPressAnimation(holder); }

// What app/core asks of the floors above it, installed when a landing controller wakes. Each
// entry looks its controller up when it runs, so it acts on the landing controller of the moment
// and does nothing while there is none, as a direct call through Instance would.
void LandingManager::InstallCoreHooks() {
    // The entries are static and capture nothing, so installing them again when another controller
    // wakes just overwrites them with equal ones, and none can hold on to a destroyed controller.
    auto& steps = AddressableManager::landing;
    steps.showNoConnection = [] {
        if (auto* landing = Instance.Get()) landing->ShowNoConnection();
    };
    steps.beginConnectionRun = [] {
        if (auto* landing = Instance.Get()) landing->BeginConnectionRun();
    };
    steps.connectToSendbird = [](std::string id, AddressableManager::ChatUserCallback user) {
        // Without a controller the callback is dropped and never runs, so the caller gets no
        // answer.
        if (auto* landing = Instance.Get()) landing->ConnectToSendbird(std::move(id), std::move(user));
    };
    steps.loadUserAfterConnectedToSendBird = [](std::string myUserId, bool fromSettings, bool fromLogin,
                                                bool reUploadPic) {
        if (auto* landing = Instance.Get()) {
            landing->LoadUserAfterConnectedToSendBird(std::move(myUserId), fromSettings, fromLogin, reUploadPic);
        }
    };
    // Assigned directly, because this function needs no controller lookup.
    steps.setUISprites = StartupSprites::SetUISprites;

    // Copied from the entry set above, so it must come after that assignment.
    EconomyServices::screens.showNoConnection = steps.showNoConnection;
    // The two parts are independent: the canvas belongs to the landing controller, the label to
    // the home page's manager, and either is shown without the other. The label is the one
    // ShowDeveloperLine writes to.
    EconomyServices::screens.showDebugger = [] {
        if (auto* landing = Instance.Get()) {
            if (auto* canvas = landing->debuggerCanvas.Get()) canvas->SetActive(true);
        }
        if (auto* main = MainManager::Instance.Get()) {
            if (auto* label = main->testingInfoText.Get()) label->SetActive(true);
        }
    };

    auto& flows = GlobalDataStore::screenFlows;
    // Plain functions again, which do not go through the landing controller.
    flows.goToGame = GameOpening::GoToGame;
    flows.gameReminder = ReplayReminders::GameReminderNotification;
    flows.chatButtonsToChat = RateUsChatButtons::ChatButtonsToChat;
}
