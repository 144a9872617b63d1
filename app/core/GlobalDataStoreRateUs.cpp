// The review prompt rule shared by every happy moment of the app.
#include "app/core/AppSettings.h"
#include "app/core/DateText.h"
#include "app/core/EconomyServices.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/GooglePlayReviewManager.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/LxLocManager.h"
#include "app/core/PrefKeys.h"
#include "app/core/iOSReviewRequest.h"
#include "app/games/MakingGameManager.h"
#include "app/home/MainManager.h"
#include "app/home/UIManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/storage/Prefs.h"

bool GlobalDataStore::AskForReviewOnce(const std::string& dateKey, const std::string& screenLabel) {
    auto stored = engine::Prefs::GetString(dateKey, "");
    auto day = DateText::ParseDay(stored);
    if (day && *day == engine::Clock::TodayLocal()) {
        engine::Log::Info("Already show the popupToday");
        return false;
    }
    if (!EconomyServices::RemoteBool("RateUsTSettings")) return false;
    engine::Log::Info(day ? "we didn't show the popup today show it" : "Failed to parse date.");
    engine::Log::Info("show rating native popup!");
    iOSReviewRequest::Request();
    GooglePlayReviewManager::Instance().RequestInAppReview(
        [] { engine::Log::Info("Review flow completed successfully."); },
        [](std::string message) { engine::Log::Info("Review flow failed: {}", message); });
    if (engine::Prefs::GetInt(PrefKeys::IOSRequest, 0) <= 3) {
        auto params = LandingManager::GetEventNormalParameters();
        params["Screen"] = screenLabel;
        LudraAnalyticsManager::Send("RateUsNative", "Shown", params);
    }
    engine::Prefs::SetString(dateKey, DateText::TodayAtMidnight());
    return true;
}

namespace {

void RewireChatButton(engine::Label* label, engine::Button* button, const std::string& text) {
    if (label) label->SetText(text);
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([] {
        if (auto* ui = UIManager::Instance.Get()) ui->CreateChatPanel(0.5f, "None");
    });
    button->onClick.AddListener([] {
        if (auto* main = MainManager::Instance.Get()) main->CloseFloating();
    });
    button->onClick.AddListener([] {
        if (auto* landing = LandingManager::Instance.Get()) landing->DisableNav();
    });
}

}  // namespace

void GlobalDataStore::AndroindRateUs(std::string& buttonText) {
    if (engine::Prefs::HasKey(PrefKeys::AndroidRateUs)) return;
    engine::Prefs::SetString(PrefKeys::AndroidRateUs, "YES");
    buttonText = LxLocManager::text("DailyPoll/dpChat");
    GooglePlayReviewManager::Instance().RequestInAppReview(
        [] { engine::Log::Info("Review flow completed successfully."); },
        [](std::string message) { engine::Log::Info("Review flow failed: {}", message); });
    if (auto* game = MakingGameManager::Instance.Get()) {
        RewireChatButton(game->chatAboutItText.Get(), game->chatAboutItButton.Get(),
                         LxLocManager::text("Game/chatAboutIt"));
    }
    if (auto* main = MainManager::Instance.Get()) {
        RewireChatButton(main->chatAboutItText.Get(), main->chatAboutItButton.Get(),
                         LxLocManager::text("DailyPoll/dpChat"));
    }
}

void GlobalDataStore::OpenGooglePlay() {
    engine::device::Device::OpenUrl(AppSettings::StorePageUrl());
    engine::device::Device::Quit();
}

void GlobalDataStore::OpenAppleStore() {
    engine::device::Device::OpenUrl(AppSettings::AppleStoreUrl());
    engine::device::Device::Quit();
}
