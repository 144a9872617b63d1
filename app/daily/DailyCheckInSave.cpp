// Saving today's check-in answer, its rewards, and the reset after a new pairing.
#include <date/date.h>

#include "app/core/ApiManager.h"
#include "app/core/DateText.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/Shell.h"
#include "app/daily/CheckInRules.h"
#include "app/daily/DailyCheckIn.h"
#include "app/home/HomePage.h"
#include "engine/core/Log.h"

namespace {

// My list is user1_answer in slot 0, user2_answer in any other slot (a user found in neither
// slot counts as the second).
bool IMyFirstSlot() { return GlobalDataStore::WhichUserInRelation() == 0; }

// Gives the relation id that a newly created week record is filed under. The loaded relation wins;
// without one the id comes from the user's own data, and it is 0 when there is no user or no data,
// so the result is never empty.
std::string RelationText() {
    if (GameData::myRelation) return std::to_string(GameData::myRelation->id);
    int relation = GameData::myUser && GameData::myUser->data ? GameData::myUser->data->relation : 0;
    engine::Log::Warning(
        "[Daily Check In] no relation loaded; the week is filed under the user's relation {}", relation);
    return std::to_string(relation);
}

}  // namespace

// Checks that a save may start, sends the analytics and hands the work to SaveTask. The flag and
// the day text must both match to block a tap, so an answer given yesterday doesn't stop one today
// even if the panel stayed open past midnight.
void DailyCheckIn::AnswerQuestion() {
    const std::string day = DateText::LocalDay();
    if (anseredToday && anseredDay == day) return;
    // This return comes before anseredToday is set, so a tap made once the week id is known still
    // goes through.
    if (dailyCheckInId == -1) {
        engine::Log::Warning("[Daily Check In] this week's check-in is not known yet; nothing is saved");
        return;
    }
    LudraAnalyticsManager::Send("checkin", "save", Shell::GetEventNormalParameters());
    auto p = Shell::GetEventNormalParameters();
    p["shareresponse"] = std::string(answerToggle ? "Share With Partner" : " Dont Share With Partner");
    LudraAnalyticsManager::Send("checkin", "partnershare", p);

    // Set before the first wait, so a second tap during the save is ignored.
    anseredToday = true;
    // When a request fails, SaveTask clears only anseredToday. That alone reopens the check at the
    // top, whatever day is stored here.
    anseredDay = day;
    Shell::OutroButtonAnimation(saveAndAnswerBTN.Get());
    SaveTask();
}

// Saves in three steps: read the week's record, edit it or create it, then reward the day if it
// had no mood before. A failed request clears anseredToday, so the user can tap save again.
engine::Task<void> DailyCheckIn::SaveTask() {
    auto self = co_await engine::Bind(this);
    co_await engine::Delay(900);
    if (today == -1) today = GlobalDataStore::ToDayDate();
    auto* api = ApiManager::Instance.Get();
    if (!api) co_return;

    // Week and day are copied before the requests. NextWeek and PrevoiusWeek change
    // dailyCheckInId, and the read and the write must concern the same week.
    const int weekId = dailyCheckInId;
    const int day = today;
    // Overwrites one day and leaves the rest of the list alone. The mood index goes into
    // questionId and the day into answerId, so mood 3 on day 2 is stored as questionId 3, answerId
    // 2.
    auto fill = [&](CheckInRules::AnswerList& list) {
        auto& entry = list[day];
        entry.questionId = currentChoice;
        entry.answerId = day;
        entry.tellMe = tellMeInput.Get() ? tellMeInput.Get()->text() : std::string();
        entry.showMe = answerToggle;
    };

    auto weeks = co_await api->GetDailyCheckInAnswerList(weekId, 0);
    // A failed read must not pass for an empty week, or the branch below would create a second
    // record beside the existing one.
    if (!weeks.Success || !weeks.Payload) {
        engine::Log::Warning("[Daily Check In] the week's answers could not be read; nothing saved");
        anseredToday = false;
        co_return;
    }
    bool newMood = true;
    if (!weeks.Payload->empty()) {
        auto record = weeks.Payload->front();
        // This is a reference into the local copy of the record. Assigning to it later changes
        // what is sent, while the partner's list goes back as it was read.
        auto& mySlot = IMyFirstSlot() ? record.user1_answer : record.user2_answer;
        auto mine = CheckInRules::Normalised(mySlot, "my list").value_or(CheckInRules::FreshList());
        // Must be read before fill overwrites the entry. A stored -1 makes this a new mood and
        // earns the reward; changing a stored 2 to 3 does not.
        newMood = mine[day].questionId < 0;
        fill(mine);
        mySlot = mine;
        auto edited = co_await api->EditDailyCheckInHistory(record);
        if (!edited.Success) {
            engine::Log::Warning("[Daily Check In] the answer could not be saved: {}", edited.Message);
            anseredToday = false;
            co_return;
        }
        CheckIfAlreadyAnswered();
    } else {
        engine::Log::Info("First time answering with this one!");
        VelmorClass::DailyCheckIn_history record;
        record.game = weekId;
        record.quiz = std::to_string(weekId);
        record.relation = RelationText();
        // Only my list is filled in a new record; the partner's is left unset.
        auto mine = CheckInRules::FreshList();
        fill(mine);
        (IMyFirstSlot() ? record.user1_answer : record.user2_answer) = mine;
        engine::Log::Info("user answer count: {} and today is: {}", mine.size(), day);
        auto created = co_await api->CreateDailyCheckInHistory(record);
        if (!created.Success) {
            engine::Log::Warning("[Daily Check In] the week could not be created: {}", created.Message);
            anseredToday = false;
            co_return;
        }
        engine::Log::Info("Ok now i just answered my Question!");
        CheckIfAlreadyAnswered();
        if (auto* home = HomePage::Instance.Get()) home->CheckDailyCheckInAnswered(weekId);
    }
    if (newMood) {
        RewardSavedDay();
    } else {
        engine::Log::Info("[Daily Check In] today's mood was changed; it was rewarded before");
    }
}

// Called only after a successful save of a day that had no mood. The XP is added even when there
// is no home page to update.
void DailyCheckIn::RewardSavedDay() {
    if (auto* home = HomePage::Instance.Get()) {
        home->PlanDone(home->planDialyCheckIn.Get());
        home->CheckingStreaks();
    }
    engine::Log::Info("CheckIn answer by user now increase the xp");
    Shell::AddXPoints(2);
}

// Uses the home page's week id, not this panel's own, because paging through the weeks shifts the
// panel's id. While the home page's id is -1 the request is only remembered in resetPending_.
void DailyCheckIn::ResetDailyCheckIn() {
    if (HomePage::dailyCheckInId == -1) {
        engine::Log::Info("[Daily Check In] reset waits for this week's check-in");
        resetPending_ = true;
        return;
    }
    resetPending_ = false;
    ResetTask(HomePage::dailyCheckInId);
}

// Clears both partners' lists but keeps the record, so the next save edits it. If the read or the
// edit fails, the screen and the answered state stay as they were.
engine::Task<void> DailyCheckIn::ResetTask(int weekId) {
    auto self = co_await engine::Bind(this);
    auto* api = ApiManager::Instance.Get();
    if (!api) co_return;
    auto weeks = co_await api->GetDailyCheckInAnswerList(weekId, 0);
    if (!weeks.Success || !weeks.Payload) co_return;
    if (!weeks.Payload->empty()) {
        auto record = weeks.Payload->front();
        record.user1_answer.reset();
        record.user2_answer.reset();
        auto edited = co_await api->EditDailyCheckInHistory(record);
        if (!edited.Success) co_return;
        ShowQuestionScreen();
        currentChoice = 0;
        ColourChoices(0);
        co_return;
    }
    ShowQuestionScreen();
}

// Clearing the flag and the day together lets AnswerQuestion accept a new answer on the same day.
void DailyCheckIn::ShowQuestionScreen() {
    if (auto* q = checkInQuestion.Get()) q->SetActive(true);
    if (auto* r = checkInResult.Get()) r->SetActive(false);
    anseredToday = false;
    anseredDay.clear();
    engine::Log::Info("[Daily Check In] reseted!");
}
