// The home tab's start-up and today's games: the topic of the day gives this week's check-in
// question and the quiz of the week; the quiz decision itself is in HomePageQuiz.cpp.
#include "app/core/ApiManager.h"
#include "app/core/DateText.h"
#include "app/core/EconomyServices.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/PrefKeys.h"
#include "app/daily/DailyCheckIn.h"
#include "app/home/HomeLinks.h"
#include "app/home/HomePage.h"
#include "app/kit/TodoItem.h"
#include "app/home/MainManager.h"
#include "app/home/WaitingManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"

// Starts the home tab once the games are loaded, then lets several tasks run side by side. The
// topic's games are requested without waiting for them; their type decides whether they feed the
// check-in or the quiz, one after another in list order. Meanwhile the start-up fetches the
// couple's completed games and raises completedGamesSettled, which the featured game chooser waits
// for. Texts go both to the labels and to appData, which is saved so that they can be used again.
void HomePage::InitHomePage(bool fromsettings) { InitTask(fromsettings); }

engine::Task<void> HomePage::InitTask(bool fromsettings) {
    auto self = co_await engine::Bind(this);
    engine::Log::Info("[app steps] Init Home! wait for games.");
    while (!LandingManager::gamesLoaded) co_await engine::Yield();
    engine::Log::Info("[app steps] Init Home!");
    ++initCount;
    todaySubCatId = EconomyServices::RemoteInt("subCategory");
    // Today's poll: the weekday's entry of the remote weekly list (a warning when it has none).
    std::optional<int> pollOfToday;
    if (auto* economy = EconomyServices::Instance.Get()) {
        pollOfToday = economy->GetRemoteWeekdayEntry("poleIds", GlobalDataStore::ToDayDate());
    }
    engine::Handle<HomePage> me(this);
    Wire(badgeCTA.Get(), {[me] {
             if (auto* home = me.Get()) home->ClosePopUp(false);
         }});
    // CheckInSteps writes this key once it has shown a question, so saved data is not looked for
    // before that has happened.
    if (engine::Prefs::HasKey(PrefKeys::LastTimeOpened)) CheckForSaveData();
    // Not awaited: the topic's games load while the poll, header and streaks are set up.
    GetSubCat(todaySubCatId, "");
    if (pollOfToday) {
        GetDailyPoll(*pollOfToday, fromsettings);
    } else {
        engine::Log::Warning("[app steps] no daily poll for today");
        noPollThisRun = true;
        HomeLinks::ReloadNotifications();
    }
    HomeLinks::SetupHeader();
    StartStreaks();

    completedGamesSettled = false;
    // Without user data the relation id falls back to 0.
    const int relation = GameData::myUser && GameData::myUser->data ? GameData::myUser->data->relation : 0;
    auto done = co_await ApiManager::Instance->CompletedGames(relation);
    if (done.Success) {
        // A successful reply without a payload counts as no completed games and replaces the
        // earlier list. A failed reply leaves that list alone.
        auto ids = done.Payload.value_or(std::vector<int>{});
        engine::Log::Info("Get All Done Games! count: {}", ids.size());
        GameData::completedGames = std::move(ids);
        if (!engine::Prefs::HasKey(PrefKeys::DoReplayOneTime)) {
            // The key is written before the reminder is sent, so later start-ups take the other
            // branch for as long as the key exists.
            engine::Prefs::SetString(PrefKeys::DoReplayOneTime, "Yes");
            engine::Log::Info("[Replay Notif] for all games done after Update triggered now!");
            HomeLinks::RemindOfCompletedGames();
        } else {
            engine::Log::Info("[Replay Notif] for all games done after Update is already triggered!");
        }
    }
    // Raised after a failed request too. Otherwise FeatureGameTask would keep yielding and no
    // featured game would be chosen.
    completedGamesSettled = true;
}

void HomePage::GetSubCat(int iD, std::string /*type*/) { GetSubCatTask(iD); }

// Starts the settling watcher, then handles the topic's games: type 4 is the check-in and type 3
// the quiz. Other types are skipped.
engine::Task<void> HomePage::GetSubCatTask(int iD) {
    auto self = co_await engine::Bind(this);
    engine::Log::Info("[app steps] Get the Sub Cat with: {}", iD);
    // The watcher compares against these two values, so they are set before it starts. The current
    // id then does not count as a change, and the wait is measured from now.
    lastParameterValue = targetID;
    lastChangeTime = static_cast<float>(engine::Time::time);
    // Started before the request, so the placeholders do not depend on the games arriving.
    StartRoutine(MonitorParameterChange());
    auto games = co_await ApiManager::Instance->GetGamesInSubCategory(iD);
    if (games.Success && games.Payload) {
        const auto list = *games.Payload;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].type == 4) {
                // Awaited inside the loop, so one game's steps finish before the next game's
                // begin.
                co_await CheckInSteps(list[i], iD);
            } else if (list[i].type == 3) {
                co_await QuizSteps(list, i);
            }
        }
    }
    SaveMyClassToJson(appData);
}

// Takes the game by value because the task suspends and must not depend on the caller's copy. It
// fetches the week's questions and puts the day's one on the to-do item.
engine::Task<void> HomePage::CheckInSteps(VelmorClass::Vl_Game game, int iD) {
    auto self = co_await engine::Bind(this);
    dailyCheckInId = game.id;
    CheckDailyCheckInAnswered(game.id);
    // A forced weekday (remote "toDay") only within the week; anything else follows the calendar.
    int index = EconomyServices::RemoteInt("toDay");
    if (index < 0 || index > 6) index = GlobalDataStore::ToDayDate();
    auto week = co_await ApiManager::Instance->GetDailyCheckIn(game.id);
    if (!week.Success || !week.Payload) co_return;
    dailyCheckInRespone = week.Payload;
    const auto& content = week.Payload->content;
    // The index counts from 0: a week of five questions covers days 0 to 4, and day 5 takes the
    // warning branch.
    if (!content || static_cast<int>(content->size()) <= index) {
        // A week without a question for the day leaves the item as it is.
        engine::Log::Warning("[app steps] check-in week {} has no question for day {}", game.id, index);
    } else {
        const auto question =
            Cut(WithPartnerName(GlobalDataStore::GetLoc((*content)[index].question, GlobalDataStore::AppLanguage)),
                " ...");
        if (auto* label = dailyCheckInQuestion.Get()) label->SetText(question);
        // The text saved is the finished one, already translated, with the partner name filled in
        // and cut to length.
        appData.toDayDailyCheckenQuestion = question;
        engine::Handle<HomePage> me(this);
        auto* buttons = toDayPlansButtons.size() > 2 ? toDayPlansButtons[2].Get() : nullptr;
        Wire(buttons, {[] {
                           if (auto* checkIn = DailyCheckIn::Instance.Get()) checkIn->StartDailyCheckIn(true);
                       },
                       [] { HomeLinks::OpenDailyCheckIn(); },
                       [me] {
                           if (auto* home = me.Get()) home->TodoListEvent(2);
                       }});
        // Marks that a question has been shown. InitTask looks for this key before it restores
        // saved data.
        engine::Prefs::SetString(PrefKeys::LastTimeOpened, DateText::GeneralNow());
        const auto title = GetSubCatTitleFromIndex(iD, "get sub cat 1");
        if (auto* label = dailyCheckInTitle.Get()) label->SetText(title);
        if (auto* item = planDialyCheckIn.Get() ? planDialyCheckIn->GetComponent<kit::TodoItem>() : nullptr)
            item->SetIcon(TopicIcon(iD));
        appData.toDayDailyCheckenTitle = title;
        SaveMyClassToJson(appData);
    }
    // Reached with or without a question for the day, so a short week does not leave the waiting
    // screen up.
    if (auto* waiting = WaitingManager::Instance.Get()) waiting->HideWaiting();
    if (auto* landing = LandingManager::Instance.Get()) {
        if (auto* canvas = landing->LandingCanvasGroup.Get()) canvas->SetActive(false);
    }
    HomeLinks::ShowTestingInfo();
}

// The index is a topic id, not a position in the list. When nothing matches, the result is a fixed
// text rather than an empty string, so callers will display it as a title.
std::string HomePage::GetSubCatTitleFromIndex(int index, const std::string& /*from*/) const {
    if (GameData::packCategories.empty()) {
        engine::Log::Info("cant get the title becuase the packs is null!");
        return "NONE!";
    }
    for (const auto& topic : GameData::packCategories) {
        if (topic.id == index) return GlobalDataStore::GetLoc(topic.title_loc, GlobalDataStore::AppLanguage);
    }
    return "No Title Found!";
}

// Stores the date text as given. IsNextDayOrAfter parses it later, so it must be in a form
// DateText::Parse can read; otherwise the day never counts as passed.
void HomePage::SaveCurrentDate(const std::string& gameDate) {
    engine::Prefs::SetString(PrefKeys::FeatureGameSavedDate, gameDate);
}

void HomePage::TodoListEvent(int index) {
    static constexpr const char* kSections[] = {"TodolistDaily", "TodolistGameWeek", "TodolistCheckin", "Featured"};
    // Keeps the index within the four names. A new section needs both a new name and a higher
    // limit here.
    if (index < 0 || index > 3) return;
    auto params = LandingManager::GetEventNormalParameters();
    params["section"] = std::string(kSections[index]);
    LudraAnalyticsManager::Send("Main", "open", params);
}
