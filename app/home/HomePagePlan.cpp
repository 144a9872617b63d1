// Today's plan: the record kept in "/AppData.json", the done and not-done looks of the three
// to-do items, and the day rollover that restores a same-day plan before the service answers.
#include "app/core/DateText.h"
#include "app/core/PrefKeys.h"
#include "app/home/HomePage.h"
#include "app/home/WaitingManager.h"
#include "app/kit/TodoItem.h"
#include "engine/core/Log.h"
#include "engine/json/Plain.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"

namespace {

// Keeps three things in step for each to-do item: its look on screen, its flag in the in-memory
// record and the saved JSON. PlanDone and PlanNotDone pick the flag by the item's object name,
// then write the whole record, so the record must be loaded before they run if its saved values
// are to survive. CheckForSaveData does that for a same-day start and redraws the home tab from
// the result.
constexpr const char* kPollItem = "DailyPoll";
constexpr const char* kQuizItem = "Quiz of the day";
constexpr const char* kCheckInItem = "Love Check-up";

// The item's done or not-done look.
void LookOfItem(engine::SceneObject& item, bool done) {
    if (auto* todo = item.GetComponent<kit::TodoItem>()) todo->SetDone(done);
}

}  // namespace

// A missing file is replaced at once by the default record. A file that cannot be read or decoded
// gives a blank record instead, and the file itself stays as it is until the next save.
HomePage::DataToSave HomePage::LoadAppDataFromJson() {
    if (!engine::DataFolder::Exists(kAppDataPath)) {
        engine::Log::Warning("AppData file not found.");
        auto fresh = DefaultData();
        SaveMyClassToJson(fresh);
        return fresh;
    }
    auto text = engine::DataFolder::ReadText(kAppDataPath);
    if (!text) return DataToSave{};
    auto read = engine::json::FromPlainJson<DataToSave>(*text);
    if (!read.Ok() || !read.value) {
        engine::Log::Warning("AppData file does not decode: {}", read.error);
        return DataToSave{};
    }
    return *read.value;
}

namespace {

// The plan is written off the UI thread: a person ticking an item never waits on the disk. A read
// of the file sees the record at once.
engine::Task<void> WritePlan(std::string text, std::string filePath) {
    // Text and path are taken by value because the coroutine can outlive the call that started it.
    const bool written = co_await engine::DataFolder::WriteBehind(HomePage::kAppDataPath, std::move(text));
    if (!written) engine::Log::Warning("AppData file could not be written: {}", filePath);
}

}  // namespace

// The record is turned into text before the write starts, so later changes to appData do not alter
// a write under way. The task is not awaited; a failed write shows up only as a log warning.
void HomePage::SaveMyClassToJson(const DataToSave& data) {
    WritePlan(engine::json::ToPlainJson(data), appDataFilePath);
}

void HomePage::PlanDone(engine::SceneObject* item) {
    if (!item) return;
    engine::Log::Info("Plane Done! and RT.name: {}", item->name());
    const auto& name = item->name();
    // An item with another name changes no flag, yet still gets the done look and causes a save.
    if (name == kPollItem) {
        appData.pollDone = true;
    } else if (name == kQuizItem) {
        appData.quizDone = true;
        // A targetID of 0 leaves the stored game id as it was.
        if (targetID != 0) appData.gameOfTheWeekID = targetID;
    } else if (name == kCheckInItem) {
        appData.dailyCheckInDone = true;
    }
    LookOfItem(*item, true);
    SaveMyClassToJson(appData);
}

void HomePage::PlanNotDone(engine::SceneObject* item) {
    if (!item) return;
    const auto& name = item->name();
    if (name == kPollItem) {
        appData.pollDone = false;
    } else if (name == kQuizItem) {
        appData.quizDone = false;
    } else if (name == kCheckInItem) {
        appData.dailyCheckInDone = false;
    }
    LookOfItem(*item, false);
    SaveMyClassToJson(appData);
}

void HomePage::DailyPollDone() { PlanDone(planDailyPoll.Get()); }

void HomePage::ToDayQuizDone() { PlanDone(planTodayQuiz.Get()); }

// Each call saves the record, so clearing the list starts three writes when all three items exist.
// A missing item is skipped and its flag stays unchanged.
void HomePage::ClearTodoList() {
    PlanNotDone(planDailyPoll.Get());
    PlanNotDone(planDialyCheckIn.Get());
    PlanNotDone(planTodayQuiz.Get());
}

void HomePage::CheckForSaveData() {
    const auto now = engine::Clock::LocalNow();
    const auto last = ParseDate(engine::Prefs::GetString(PrefKeys::LastTimeOpened, ""), now);
    engine::Log::Info("Last date the app login? {}", DateText::General(last));
    // Whole days are compared, not elapsed hours: last opened at 23:50 and now 00:10 counts as an
    // older day, though only twenty minutes have passed.
    const auto lastDay = date::floor<date::days>(last);
    const auto today = date::local_days{engine::Clock::TodayLocal()};
    if (lastDay < today) {
        engine::Log::Info("Last date the app login? The provided date is older than today's date.");
        for (auto& mark : partnerAnswerGameOfTheWeek) {
            if (auto* m = mark.Get()) m->SetActive(false);
        }
        PlanNotDone(planTodayQuiz.Get());
        return;
    }
    if (lastDay > today) return;  // the device clock went back: nothing to trust or rebuild
    engine::Log::Info("Last date the app login? The provided date is today's date.");
    // Loading comes before the PlanDone and PlanNotDone calls below, since each of them writes all
    // of appData back to the file.
    appData = LoadAppDataFromJson();
    if (auto* label = dailyCheckInQuestion.Get()) label->SetText(appData.toDayDailyCheckenQuestion);
    if (auto* label = dailyCheckInTitle.Get()) label->SetText(appData.toDayDailyCheckenTitle);
    SetFeaturedLabels(appData.targetGameTitle, appData.targetGameDescription);

    appData.pollDone ? PlanDone(planDailyPoll.Get()) : PlanNotDone(planDailyPoll.Get());
    const bool pollByMe = appData.dailyPollDoneByMe, pollByPartner = appData.dailyPollDoneByMyPartner;
    // Poll marks are indexed 0 for both, 1 for me and 2 for the partner.
    if (pollByMe || pollByPartner) ShowMarks(dailyPollResults, pollByMe && pollByPartner ? 0 : pollByMe ? 1 : 2);

    if (appData.quizDone) {
        PlanDone(planTodayQuiz.Get());
        ShowMarks(partnerAnswerGameOfTheWeek, -1);
    }
    // The game marks use another order than the poll marks: 2 for both, 0 for me, 1 for the
    // partner. These branches run after the quizDone step, so they have the last word: with only
    // the partner done, the quiz item ends as not done.
    const bool gameByMe = appData.gameOfTheWeekDoneByMe, gameByPartner = appData.gameOfTheWeekDoneByMyPartner;
    if (gameByMe && gameByPartner) {
        ShowMarks(partnerAnswerGameOfTheWeek, 2);
        PlanDone(planTodayQuiz.Get());
    } else if (gameByMe) {
        ShowMarks(partnerAnswerGameOfTheWeek, 0);
        PlanDone(planTodayQuiz.Get());
    } else if (gameByPartner) {
        ShowMarks(partnerAnswerGameOfTheWeek, 1);
        PlanNotDone(planTodayQuiz.Get());
    }

    if (appData.dailyCheckInDone) PlanDone(planDialyCheckIn.Get());
    if (auto* label = dailyPollQuestion.Get()) label->SetText(appData.toDayPollQuestion);
    if (auto* waiting = WaitingManager::Instance.Get()) waiting->HideWaiting();
}
