#include "app/startup/LandingManager.h"

#include "app/core/AppSettings.h"
#include "app/core/GameData.h"
#include "app/core/LxLocManager.h"
#include "app/home/WaitingManager.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Runtime.h"
#include "engine/settings/Settings.h"

void LandingManager::Awake() {
    Instance = this;
    appBuild = AppSettings::AppBuildNumber();
}

namespace {

std::unique_ptr<engine::chat::ChatClient>& ChatSlot() {
    static std::unique_ptr<engine::chat::ChatClient> client;
    return client;
}

}  // namespace

engine::chat::ChatClient& LandingManager::Chat() {
    static std::string address;
    auto& client = ChatSlot();
    // One client per service address: a test that moves the world gets a client of its own.
    if (!client || address != engine::Settings::ChatBaseUrl()) {
        address = engine::Settings::ChatBaseUrl();
        client = std::make_unique<engine::chat::ChatClient>(address);
    }
    return *client;
}

void LandingManager::ResetChat() { ChatSlot().reset(); }

void LandingManager::ConnectToSendbird(std::string id, ChatUserCallback user) {
    if (chatConnector) {
        chatConnector(std::move(id), std::move(user));
        return;
    }
    ConnectTask(std::move(id), std::move(user));
}

engine::Task<void> LandingManager::ConnectTask(std::string id, ChatUserCallback user) {
    auto result = co_await Chat().Connect(std::move(id));
    if (!result.Ok() && result.error) engine::Log::Info("chat connection failed: {}", result.error->message);
    user(result.value);
}

void LandingManager::LoadUserAfterConnectedToSendBird(std::string myUserId, bool fromSettings, bool fromLogin,
                                                      bool reUploadPic) {
    ++restoresStarted;
    lastRestoredChatUser = myUserId;
    lastRestoreFromSettings = fromSettings;
    lastRestoreFromLogin = fromLogin;
    lastRestoreReUploadPic = reUploadPic;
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

void LandingManager::ShowNoConnection() {
    // The screen is one of the landing screens: once an account has come back the landing
    // object is hidden, and the screen must show all the same.
    object().SetActive(true);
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
