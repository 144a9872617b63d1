// The review prompt rule shared by every happy moment of the app, and the one-time rate-us step.
#include "app/core/AppSettings.h"
#include "app/core/DateText.h"
#include "app/core/EconomyServices.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/GooglePlayReviewManager.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/LxLocManager.h"
#include "app/core/PrefKeys.h"
#include "app/core/Shell.h"
#include "app/core/iOSReviewRequest.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/storage/Prefs.h"

// Checks the stored day first, then the remote switch, then asks and stores the day. A text that
// doesn't parse as a day counts as not asked today.
bool GlobalDataStore::AskForReviewOnce(const std::string& dateKey, const std::string& screenLabel,
                                       const std::string& stamp) {
    auto stored = engine::Prefs::GetString(dateKey, "");
    auto day = DateText::ParseDay(stored);
    if (day && *day == engine::Clock::TodayLocal()) {
        engine::Log::Info("Already show the popupToday");
        return false;
    }
    // Leaves before the day is stored, so the occasion can still ask later today if the switch
    // comes on. Without an EconomyServices instance the switch reads as off.
    if (!EconomyServices::RemoteBool("RateUsTSettings")) return false;
    engine::Log::Info(day ? "we didn't show the popup today show it" : "Failed to parse date.");
    engine::Log::Info("show rating native popup!");
    iOSReviewRequest::Request();
    GooglePlayReviewManager::Instance().RequestInAppReview(
        [] { engine::Log::Info("Review flow completed successfully."); },
        [](std::string message) { engine::Log::Info("Review flow failed: {}", message); });
    // The event is sent while the stored number is 3 or less, with a missing one read as 0; 4
    // sends nothing.
    if (engine::Prefs::GetInt(PrefKeys::IOSRequest, 0) <= 3) {
        auto params = Shell::GetEventNormalParameters();
        params["Screen"] = screenLabel;
        LudraAnalyticsManager::Send("RateUsNative", "Shown", params);
    }
    // Stored without waiting for the review flow, so a flow that fails later still uses up the
    // day. A caller's `stamp` has to parse to today, or the next call will ask again.
    engine::Prefs::SetString(dateKey, stamp.empty() ? DateText::GeneralTodayAtMidnight() : stamp);
    return true;
}

void GlobalDataStore::AndroindRateUs(std::string& buttonText) {
    if (engine::Prefs::HasKey(PrefKeys::AndroidRateUs)) return;
    // Only the key's presence is tested, and it is written before the request, so a failed review
    // is not tried again. Later calls leave `buttonText` alone.
    engine::Prefs::SetString(PrefKeys::AndroidRateUs, "YES");
    buttonText = LxLocManager::text("DailyPoll/dpChat");
    GooglePlayReviewManager::Instance().RequestInAppReview(
        [] { engine::Log::Info("Review flow completed successfully."); },
        [](std::string message) { engine::Log::Info("Review flow failed: {}", message); });
    if (screenFlows.chatButtonsToChat) {
        screenFlows.chatButtonsToChat();
    } else {
        engine::Log::Warning("no chat buttons to turn into open-the-chat buttons");
    }
}

void GlobalDataStore::OpenGooglePlay() {
    // The page is opened first because Quit ends the app.
    engine::device::Device::OpenUrl(AppSettings::StorePageUrl());
    engine::device::Device::Quit();
}

void GlobalDataStore::OpenAppleStore() {
    engine::device::Device::OpenUrl(AppSettings::AppleStoreUrl());
    engine::device::Device::Quit();
}
