#include "app/startup/LandingManager.h"

#include "app/core/GameData.h"
#include "app/core/LxLocManager.h"
#include "app/home/WaitingManager.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Runtime.h"
#include "engine/settings/Settings.h"

void LandingManager::Awake() {
    Instance = this;
    appBuild = engine::Settings::AppBuildNumber();
}

void LandingManager::ConnectToSendbird(std::string id, ChatUserCallback user) {
    if (chatConnector) {
        chatConnector(std::move(id), std::move(user));
        return;
    }
    engine::MainThread::Post([user = std::move(user)] { user(std::nullopt); });
}

void LandingManager::LoadUserAfterConnectedToSendBird(std::string myUserId, bool fromSettings, bool fromLogin,
                                                      bool reUploadPic) {
    ++restoresStarted;
    lastRestoredChatUser = myUserId;
    engine::Log::Info(
        "[App Steps] restoring the account of chat user {} (settings {}, login {}, re-upload {})", myUserId,
        fromSettings, fromLogin, reUploadPic);
}

LudraAnalyticsManager::Params LandingManager::GetEventNormalParameters() {
    LudraAnalyticsManager::Params p;
    p["first"] = static_cast<int64_t>(GameData::SessionCount());
    std::string country = "Unknown";
    if (GameData::user_info && GameData::user_info->countryCode) country = *GameData::user_info->countryCode;
    p["userCountry"] = country;
    p["playingLanguage"] = LxLocManager::Language();
    bool paired =
        GameData::myUser && GameData::myUser->data && GameData::myUser->data->partnerId.value_or(0) != 0;
    p["paired"] = std::string(paired ? "Paired" : "Not Paired");
    p["sessionCount"] = static_cast<int64_t>(GameData::SessionCount());
    return p;
}

void LandingManager::EnableNav() {
    if (currentScreen == "Main" || currentScreen == "Settings") navShown = true;
}

void LandingManager::DisableNav() { navShown = false; }

void LandingManager::GoToPairingPage() { pairingPageOpen = true; }

void LandingManager::OpenPairingSplash(bool /*open*/) { pairingPageOpen = true; }

void LandingManager::ShowNoConnection() {
    if (auto* canvas = noConnectionCanvas.Get()) canvas->SetActive(true);
    if (auto* waiting = WaitingManager::Instance.Get()) waiting->HideWaiting();
    if (auto* welcome = LandingCanvasGroup.Get()) welcome->SetActive(true);
    noConnectionShown = true;
    if (auto* button = reOpenAppButton.Get(); button && !reopenWired_) {
        reopenWired_ = true;
        engine::Handle<LandingManager> self(this);
        button->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->ReOpenApp();
        });
    }
}

void LandingManager::ReOpenApp() {
    engine::MainThread::Post([] {
        if (auto* runtime = engine::Runtime::TryCurrent()) runtime->scene().Reload();
    });
}
