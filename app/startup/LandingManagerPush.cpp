// Push set-up (this device's subscription id into the account), the evening streak reminder and
// the routing of a tapped push notification.
#include <charconv>
#include <chrono>
#include <optional>
#include <string>

#include "app/chat/ChatManager.h"
#include "app/core/ApiManager.h"
#include "app/core/AppSettings.h"
#include "app/core/EconomyServices.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/PrefKeys.h"
#include "app/home/HomeLinks.h"
#include "app/home/HomePage.h"
#include "app/home/NotificationManager.h"
#include "app/home/UIManager.h"
#include "app/home/WaitingManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/json/Plain.h"
#include "engine/push/PushClient.h"
#include "engine/storage/Prefs.h"

// Ties this device to push messages and turns a tapped one into a place in the app. Start-up waits
// first for the subscription id and then for the account, because the id has to be stored in the
// account and saved. A tap goes from the library's thread to the UI thread, where
// RouteOpenedNotification chooses by template id: chat, home, a named game or the game of the day.
// Both game routes end in WaitAndOpenGame. The streak reminder runs apart from this and keeps its
// last id in the preferences.
engine::Task<void> LandingManager::InitialOneSignal() {
    auto self = co_await engine::Bind(this);
    if (pushStarting_) co_return;
    // Set before the long waits below, so a second call made meanwhile returns instead of running
    // the set-up twice.
    pushStarting_ = true;
    engine::Log::Info("[App Steps] OS start to init");
    auto& push = NotificationManager::Push();
    push.SetLogLevel(engine::push::PushLogLevel::Info);
    push.SetAlertLevel(engine::push::PushLogLevel::None);
    // Registered before Initialize, so that a tap reported during the start already finds its
    // handler.
    push.SetNotificationOpenedHandler(
        [](const engine::push::OpenedNotification& opened) { onNotificationOpened(opened); });
    push.Initialize();
    while (!push.SubscriptionId()) co_await engine::Delay(10);
    // Reached only once an id exists: the loop above looks every 10 ms and has no time limit.
    std::string id = push.SubscriptionId().value_or("");
    push.SetLogLevel(engine::push::PushLogLevel::None);
    push.SetPushEnabled(true);
    // The subscription id addresses this person's device: debug level only.
    engine::Log::Debug("OneSignal Init! and userId: {}", id);
    if (!user.data) user.data = VelmorClass::UserData{};
    // Kept on the landing's own user first, since the account may not exist yet; the same id goes
    // into GameData::myUser after the second wait.
    user.data->oneSignalId = id;
    oneSignalIsUp = true;
    // A new install has its account only once it is created.
    while (!GameData::myUser) co_await engine::Delay(10);
    // The account may come without its data part, and the next line writes through it.
    if (!GameData::myUser->data) GameData::myUser->data = VelmorClass::UserData{};
    GameData::myUser->data->oneSignalId = id;
    engine::Log::Info("OneSignal updating onesignalId again after the userdata created!");
    if (auto* api = ApiManager::Instance.Get()) {
        // A failed save is not repeated here; the id stays in the account in memory.
        auto saved = co_await api->UpdateUser(*GameData::myUser);
        if (saved.Success) engine::Log::Info("OneSignal user id updated! in database.");
    }
    engine::Log::Info("[App Steps] OS finished");
}

void LandingManager::ScheduleNotifications() {
    engine::Log::Info("ScheduleNotification");
    // 21:15 of the next calendar day in local time, converted through the calendar's zone, so a
    // change of summer time on the way is counted.
    auto tomorrow = date::local_days{engine::Clock::TodayLocal()} + date::days{1};
    auto target = engine::Clock::FromLocal(tomorrow + std::chrono::hours{21} + std::chrono::minutes{15});
    // The service gets a delay in seconds, not a time of day. At 20:00 the target is 25 h 15 min
    // away, so 90900; if the clocks go forward that night it is 24 h 15 min, so 87300. The target
    // is always tomorrow, even when called shortly after midnight.
    int delay = static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(target - engine::Clock::UtcNow()).count());
    std::string templateId = AppSettings::PushTemplateId("StreakReminder");
    engine::Log::Info("Schedule Notification for next streak with time/date: {} and tempID: {}", delay,
                      templateId);
    NotificationManager::SendNotification(
        std::string(), templateId, "", "", delay,
        [delay](std::string id) {
            engine::Log::Info("Send notification after: {} with notif id: {}", delay, id);
            // The reminder this one replaces is the one stored when this answer arrives: with
            // overlapping sends each cancels its predecessor, so one reminder stays, and a send that
            // fails leaves the stored reminder in place.
            std::string old = engine::Prefs::GetString(PrefKeys::NotificationReady9am);
            engine::Prefs::SetString(PrefKeys::NotificationReady9am, id);
            // Empty means no earlier reminder. An equal id is left alone, as cancelling it would
            // remove the reminder just made.
            if (!old.empty() && old != id) {
                engine::Log::Info("Cancel previous 9am");
                NotificationManager::CancelNotification(std::string(), old);
            }
        },
        "0");
}

// Takes the notification by value, because the reference the handler receives need not last until
// the posted task runs.
void LandingManager::onNotificationOpened(std::optional<engine::push::OpenedNotification> result) {
    // The library calls this on a thread of its own: everything it does happens on the UI thread.
    engine::MainThread::Post([result = std::move(result)] { RouteOpenedNotification(result); });
}

namespace {

// A whole decimal number that fits a game id; anything else is none.
std::optional<int> GameIdOf(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text, so "42" is accepted but "42a" is not. A
    // leading space or plus sign fails as well, and so does 99999999999, which is out of range for
    // an int. A minus sign is accepted.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void LandingManager::RouteOpenedNotification(const std::optional<engine::push::OpenedNotification>& result) {
    if (!result) {
        engine::Log::Warning("[Open Notif] Resault is null!");
        return;
    }
    const auto& templateId = result->templateId;
    // A missing template id, or one of a single character, counts as none and leads to the game of
    // the day.
    if (!templateId || templateId->size() <= 1) {
        GotoGameFromNotification();
        return;
    }
    engine::Log::Info("Everything fine!!! ID: {}", *templateId);
    if (*templateId == AppSettings::PushTemplateId("Chat")) {
        // Set even when the chat cannot be opened yet; the panel itself is made only if a chat
        // manager with a current channel exists.
        forceChat = true;
        auto* chat = ChatManager::Instance.Get();
        if (chat && !chat->curGroupChannel.empty()) {
            engine::Log::Info("redirection to chat");
            if (auto* shell = UIManager::Instance.Get()) {
                shell->CreateChatPanel(1, "None");
                if (auto* landing = Instance.Get()) landing->DisableNav();
            }
        }
    } else if (*templateId == AppSettings::PushTemplateId("Paired") ||
               *templateId == AppSettings::PushTemplateId("Home")) {
        // Nothing is opened for these two: the tap has already brought the app to the front.
        engine::Log::Info("redirection to home");
    } else if (*templateId == AppSettings::PushTemplateId("OpenGame")) {
        // An OpenGame message without a usable action id ends here and does not fall back to the
        // game of the day, unlike an unknown template.
        if (!result->additionalData) return;
        auto action = result->additionalData->find("actionID");
        if (action == result->additionalData->end()) return;
        engine::Log::Info("AdditionalData: {}", action->second);
        auto gameId = GameIdOf(action->second);
        if (!gameId) {
            engine::Log::Warning("[Open Notif] the action id is not a game id: {}", action->second);
            return;
        }
        engine::Log::Info("redirection to game with gameID: {}", *gameId);
        if (auto* landing = Instance.Get()) {
            // The landing object may be switched off by the time of the tap, so it is activated
            // before it is asked to open the game.
            landing->object().SetActive(true);
            landing->WaitAndOpenGame(*gameId);
        }
    } else {
        GotoGameFromNotification();
    }
}

void LandingManager::GotoGameFromNotification() {
    // Reports why no game was opened as a single analytics event; the reasons found while reading
    // the list carry the JSON, so the bad value can be seen.
    auto report = [](const std::string& reason) {
        auto params = GetEventNormalParameters();
        params["exceptionDes"] = reason;
        LudraAnalyticsManager::Send("devEvent", "GotoGameFromNotification", params);
    };
    auto* config = EconomyServices::Instance.Get();
    if (!config) {
        report("EconomyServices is Null!");
        return;
    }
    // The configured value is wrapped into the form WeeklyList is read from; the wrapped text is
    // also what the logs and the report show.
    std::string wrapped = EconomyServices::WeeklyList::Wrap(config->GetRemoteJson("targetGame"));
    engine::Log::Info("JSON target game: {}", wrapped);
    auto read = engine::json::FromPlainJson<EconomyServices::WeeklyList>(wrapped);
    std::string reason;
    if (!read.Ok()) {
        engine::Log::Error("Invalid JSON");
        // Each failure only sets its reason and falls through to the one report at the end;
        // success returns before it.
        reason = "Json is Invalid! Json: ";
    } else if (!read.value || read.value->data.empty()) {
        engine::Log::Error("This week game or its data is null!");
        reason = "This week game or its data is Null! Json: ";
    } else {
        const auto& data = read.value->data;
        int i = GlobalDataStore::ToDayDate();
        engine::Log::Info("Data array length: {}", data.size());
        engine::Log::Info("ToDayDate index: {}", i);
        // The day's index picks the entry. With seven entries 0 to 6 are valid, while 7 or a
        // negative index is reported and opens nothing.
        if (i >= 0 && i < static_cast<int>(data.size())) {
            if (auto* landing = Instance.Get()) landing->WaitAndOpenGame(data[i]);
            return;
        }
        engine::Log::Error("ToDayDate index is out of bounds!");
        reason = "ToDayDate index is out of bounds! Json: ";
    }
    report(reason + wrapped);
}

// Clears the way before the game opens: the waiting view goes up first, the main page is requested
// before HomePage is looked up, then chat and popups close. GoToGame comes last, after the pack
// panel has been opened. A manager that does not exist is skipped, and without the global store no
// game is opened.
void LandingManager::WaitAndOpenGame(int gameID) {
    if (auto* waiting = WaitingManager::Instance.Get()) waiting->ShowWaiting(true);
    if (auto* shell = UIManager::Instance.Get()) shell->CreatePageMain();
    if (auto* chat = ChatManager::Instance.Get()) chat->CloseFloating();
    if (auto* home = HomePage::Instance.Get()) home->ClosePopUp(true);
    engine::Log::Info("Open Game! with {}", gameID);
    HomeLinks::OpenPackPanel();
    if (auto* store = GlobalDataStore::Instance.Get()) store->GoToGame(gameID, false);
}
