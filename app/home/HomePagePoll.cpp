// Today's poll on the home tab: the poll item with its question, the marks that tell who of the
// couple has answered, and the check of this week's check-in answer for the check-in item.
#include <charconv>

#include "app/core/ApiManager.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "app/core/PrefKeys.h"
#include "app/home/HomeLinks.h"
#include "app/home/HomePage.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Utf8.h"

namespace {

using Answers = std::vector<VelmorClass::OpenPole>;

// A relation's answers count when the first one is not a taken-back answer (-1); then a user
// has answered when an entry names them. An entry whose user is no number names nobody.
bool HasAnswered(const std::optional<Answers>& answers, int userId) {
    if (!answers || answers->empty() || answers->front().answer == -1) return false;
    for (const auto& entry : *answers) {
        if (!entry.user) continue;
        int id = 0;
        const auto& text = *entry.user;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
        // The number must fill the whole text: "12a" yields 12 but stops before the end, so it
        // does not match user 12. Empty text is a parse error and is passed over too.
        if (error == std::errc{} && end == text.data() + text.size() && id == userId) return true;
    }
    return false;
}

// Gives 0 while no user is loaded.
int MyId() { return GameData::myUser ? GameData::myUser->id : 0; }
// Guards the reads of the partner's id and relation that follow it in both poll tasks.
bool PartnerWithData() { return GameData::myPartner && GameData::myPartner->data; }

std::string WaitingLine() {
    auto text = LxLocManager::text("HomePage/waitingForYou");
    const std::string name = GameData::myPartner ? GameData::myPartner->name.value_or("") : "";
    // 9 is the length of "{partner}". Only the first placeholder is replaced, and a partner
    // without a name leaves an empty gap there.
    if (auto at = text.find("{partner}"); at != std::string::npos) text.replace(at, 9, name);
    return text;
}

// The line that the partner waits, once a partner is loaded. Unpairing leaves an emptied partner
// record (no id): that names nobody, so the line goes.
void ShowWaitingLine(engine::Label* label) {
    if (!label || !GameData::myPartner) return;
    label->SetText(GameData::myPartner->id != 0 ? WaitingLine() : "");
}

}  // namespace

void HomePage::GetDailyPoll(int pollOfToday, bool fromSettings) { GetDailyPollTask(pollOfToday, fromSettings); }

engine::Task<void> HomePage::GetDailyPollTask(int pollOfToday, bool fromSettings) {
    auto self = co_await engine::Bind(this);
    engine::Handle<HomePage> me(this);
    // The button callbacks may run long after this task has ended, so they hold a handle and check
    // it instead of capturing the page pointer.
    Wire(toDayPlansButtonPoll.Get(), {[me] {
                                          if (auto* home = me.Get()) home->TodoListEvent(0);
                                      },
                                      [] { HomeLinks::OpenPoll(); }});
    auto fetched = co_await ApiManager::Instance->GetPoll(pollOfToday);
    // The reply is kept even when it failed; CheckDailyPollCheckMarks tests Success and Payload
    // before using it.
    todayPoll = fetched;
    if (!fetched.Success || !fetched.Payload) co_return;
    const auto poll = *fetched.Payload;
    if (fromSettings) engine::Prefs::SetInt(PrefKeys::LatestPollIdDone, poll.id);
    HomeLinks::ReloadNotifications();
    const auto question = Cut(GlobalDataStore::GetLoc(poll.title_loc, GlobalDataStore::AppLanguage), "...");
    if (auto* label = dailyPollQuestion.Get()) label->SetText(question);
    // This changes only the record in memory. The question reaches the file with the save inside
    // PlanDone or PlanNotDone further down, and CheckForSaveData shows it again on a same-day
    // start.
    appData.toDayPollQuestion = question;
    // A question of five UTF-16 units or fewer is only logged; it is already on the label and in
    // the record, and the task goes on.
    if (engine::utf8::Utf16Length(question) <= 5) engine::Log::Error("ToDaypollQ to save is empty");
    if (!GameData::myRelation) co_return;
    auto mine = co_await ApiManager::Instance->GetOpenPollAnswer(GameData::myRelation->id, poll);
    // A failed request says nothing about the answer, so the to-do item keeps its present state.
    if (!mine.Success) co_return;
    const bool byMe = HasAnswered(mine.Payload, MyId());
    ShowWaitingLine(partnerWaiting.Get());
    // The item follows my own answer alone; the partner's answer affects just the marks.
    byMe ? PlanDone(planDailyPoll.Get()) : PlanNotDone(planDailyPoll.Get());
    if (!PartnerWithData()) co_return;
    // A copy of the partner is held across the request, so the id compared afterwards belongs to
    // the same partner whose relation was asked for.
    const auto partner = *GameData::myPartner;
    auto theirs = co_await ApiManager::Instance->GetOpenPollAnswer(partner.data->relation, poll);
    bool byPartner = false;
    if (theirs.Success && HasAnswered(theirs.Payload, partner.id)) {
        byPartner = true;
        engine::Log::Info("DialyPoll MyPartner answer the dailypoll!");
    }
    // One mark more; marks already shown stay.
    const int mark = byMe && byPartner ? 0 : byMe ? 1 : byPartner ? 2 : -1;
    if (mark >= 0 && mark < static_cast<int>(dailyPollResults.size())) {
        if (auto* m = dailyPollResults[mark].Get()) m->SetActive(true);
    }
}

// A reset clears the marks and both answer flags, but leaves pollDone and the to-do item alone.
// Without a reset, GetDailyPoll must have stored a successful poll first; otherwise nothing
// changes.
void HomePage::CheckDailyPollCheckMarks(bool reset) {
    engine::Log::Info("[Check Marks] Daily Poll");
    if (reset) {
        ShowMarks(dailyPollResults, -1);
        appData.dailyPollDoneByMe = appData.dailyPollDoneByMyPartner = false;
        SaveMyClassToJson(appData);
        return;
    }
    if (!todayPoll || !todayPoll->Success || !todayPoll->Payload) {
        engine::Log::Info("[Check Marks] no poll of today yet");
        return;
    }
    CheckMarksTask();
}

engine::Task<void> HomePage::CheckMarksTask() {
    auto self = co_await engine::Bind(this);
    // Relies on the caller's check that a payload is present. The copy keeps one poll for both
    // requests, even if GetDailyPollTask replaces todayPoll during a wait.
    const auto poll = *todayPoll->Payload;
    if (!GameData::myRelation) co_return;
    auto mine = co_await ApiManager::Instance->GetOpenPollAnswer(GameData::myRelation->id, poll);
    if (!mine.Success) co_return;
    const bool byMe = HasAnswered(mine.Payload, MyId());
    ShowWaitingLine(partnerWaiting.Get());
    // Set before the next line so that the save inside PlanDone or PlanNotDone already carries it.
    appData.dailyPollDoneByMe = byMe;
    byMe ? PlanDone(planDailyPoll.Get()) : PlanNotDone(planDailyPoll.Get());
    if (!PartnerWithData()) {
        SaveMyClassToJson(appData);
        co_return;
    }
    // Partner id and relation are read before the wait, so a change in GameData during the request
    // cannot mix two partners.
    const int partnerId = GameData::myPartner->id;
    const int relation = GameData::myUser && GameData::myUser->data ? GameData::myUser->data->relation : 0;
    auto theirs = co_await ApiManager::Instance->GetOpenPollAnswer(relation, poll);
    bool byPartner = false;
    if (theirs.Success && HasAnswered(theirs.Payload, partnerId)) {
        byPartner = true;
        engine::Log::Info("DialyPoll MyPartner answer the dailypoll!");
    }
    // The old marks are cleared first, unlike in GetDailyPollTask, which only adds one. Clearing
    // waits until the partner's reply is in, so the earlier marks stay up during the request.
    ShowMarks(dailyPollResults, -1);
    if (byMe || byPartner) {
        appData.dailyPollDoneByMe = byMe;
        appData.dailyPollDoneByMyPartner = byPartner;
        ShowMarks(dailyPollResults, byMe && byPartner ? 0 : byMe ? 1 : 2);
    }
    SaveMyClassToJson(appData);
}

void HomePage::CheckDailyCheckInAnswered(int checkInId) { CheckInAnsweredTask(checkInId); }

// A failed request leaves the check-in item alone, and an empty history marks it not done. When
// there is a history but no answer for today, the item also keeps its present look.
engine::Task<void> HomePage::CheckInAnsweredTask(int checkInId) {
    auto self = co_await engine::Bind(this);
    auto history = co_await ApiManager::Instance->GetDailyCheckInAnswerList(checkInId, 0);
    if (!history.Success) co_return;
    engine::Log::Info("dailycheckin!");
    const int slot = GlobalDataStore::WhichUserInRelation();
    if (!history.Payload || history.Payload->empty()) {
        engine::Log::Info("doesn's answered dailycheckin! and iam user: {}", slot);
        PlanNotDone(planDialyCheckIn.Get());
        co_return;
    }
    const auto& first = history.Payload->front();
    // Slot 0 reads the first user's answers; other slot values read the second user's.
    const auto& mine = slot == 0 ? first.user1_answer : first.user2_answer;
    const int day = GlobalDataStore::ToDayDate();
    // The day is an index into the answer list, so day 3 needs at least four entries. The size
    // test must come before the lookup, and a questionId of -1 counts as not answered.
    if (mine && static_cast<int>(mine->size()) > day && (*mine)[day].questionId != -1) {
        engine::Log::Info("Already answered dailycheckin! and iam user: {}", slot);
        PlanDone(planDialyCheckIn.Get());
    }
}
