// Tapping an option, the option styles, and confirming the vote.
#include "app/core/ApiManager.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/OnlineClients.h"
#include "app/core/PrefKeys.h"
#include "app/core/Shell.h"
#include "app/daily/DailyPollManager.h"
#include "app/daily/PollEntry.h"
#include "app/home/HomePage.h"
#include "app/home/NotificationCenter.h"
#include "app/kit/LiveChildren.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

// Takes a poll vote from tap to reward. Answer holds the tapped option as a pending choice,
// ResetOptions withdraws it, and ConfirmPoll posts it and then records it in the prefs, the user
// record and GlobalDataStore. Option numbers run from 1 while selected and the stored indexes run
// from 0, so code crossing between them adds or subtracts 1. User saves pass through a ticket
// queue in SaveUserInOrder, and SavesDone lets a reader wait until that queue has drained.
void DailyPollManager::SetRowStyle(engine::SceneObject& row, bool selectedStyle) {
    if (auto* entry = row.GetComponent<PollEntry>()) entry->SetSelected(selectedStyle);
}

engine::Task<void> DailyPollManager::Answer(AnswerPole ans, engine::Handle<engine::Button> btn) {
    auto self = co_await engine::Bind(this);
    finalAnswer = ans;
    engine::Log::Info("DailyPoll select option {}", ans.answer);
    auto params = Shell::GetEventNormalParameters();
    // This id goes into the analytics text and stays 0 when the home page has no poll loaded; the
    // vote itself is posted with todayPole.id.
    int pollId = 0;
    if (auto* home = HomePage::Instance.Get(); home && home->todayPoll && home->todayPoll->Payload)
        pollId = home->todayPoll->Payload->id;
    params["section"] = "question " + std::to_string(pollId) + ", Answer: " + std::to_string(ans.answer);
    LudraAnalyticsManager::Send("dailypoll", "answerTap", params);
    storeButtonIndex = ans.answer;
    if (auto* confirm = confirmPollButton.Get()) confirm->SetInteractable(true);
    auto* button = btn.Get();
    // The option rows are the tapped button's siblings. Without a parent the choice is already
    // stored and just the restyling is skipped.
    auto* rows = button ? button->object().parent() : nullptr;
    if (!rows) co_return;
    // Child k of the option list is option k + 1.
    auto live = LiveChildren::All(*rows);
    for (size_t k = 0; k < live.size(); ++k) {
        // With answer 3, k = 2 is the tapped row; the other rows are set back, which clears an
        // earlier choice.
        bool tapped = ans.answer == static_cast<int>(k) + 1;
        SetRowStyle(tapped ? button->object() : *live[k], tapped);
    }
}

void DailyPollManager::ResetOptions() {
    if (auto* rows = parent.Get()) {
        for (auto* row : LiveChildren::All(*rows)) SetRowStyle(*row, false);
    }
    // finalAnswer keeps its old value, so this -1 is what makes ConfirmPoll refuse until a new
    // tap.
    storeButtonIndex = -1;
    if (auto* confirm = confirmPollButton.Get()) confirm->SetInteractable(false);
}

void DailyPollManager::TakePartnerAnswerFromRecord(const VelmorClass::User& partner) {
    // An index belongs to the options of one poll, so a record about another poll leaves the store
    // as it is.
    if (!partner.data || partner.data->lastPollId != todayPole.id) return;
    int index = partner.data->lastPollAnswerIndex;
    auto* store = GlobalDataStore::Instance.Get();
    if (!store || index < 0 || index > 4) return;
    store->myPartnerAnswerIndex = index;
    // The index counts from 0 and OptionText from 1: index 2 is the text of option 3.
    store->myPartnerAnswer = OptionText(index + 1);
}

// The vote is rewarded (to-do tick, marks, notification, streak, points) only once the service
// has taken it; a failed vote returns to the options with the choice kept.
engine::Task<void> DailyPollManager::ConfirmPoll() {
    auto self = co_await engine::Bind(this);
    // voting_ is set before the delay and the post, so a second tap during either ends here. Both
    // the failed and the successful path must clear it.
    if (voting_ || storeButtonIndex < 1) co_return;
    voting_ = true;
    // SetupPieChart fills this chart only when it is empty; bars left here would keep the new
    // counts from being drawn.
    if (auto* chart = rectChartParent.Get()) LiveChildren::DestroyAll(*chart);
    Shell::OutroButtonAnimation(confirmPollButton.Get());
    co_await engine::Delay(900);
    LudraAnalyticsManager::Send("dailypoll", "continue", Shell::GetEventNormalParameters());
    ShowOnly(pieChartMain);
    engine::Log::Info("Saving DailyPoll Answer");
    auto* api = ApiManager::Instance.Get();
    HttpResponse<VelmorClass::LocalizedPoleClass> vote;
    if (api) {
        auto posted = co_await api->AnswerThePoll(finalAnswer, todayPole.id);
        vote = std::move(posted);
    }
    if (!vote.Success) {
        engine::Log::Warning("[DailyPoll] the vote was not taken: back to the options");
        ShowOnly(todayPollPanel);
        if (auto* confirm = confirmPollButton.Get()) confirm->SetInteractable(true);
        voting_ = false;
        co_return;
    }
    const int option = finalAnswer.answer;
    auto* home = HomePage::Instance.Get();
    if (home) {
        home->DailyPollDone();
        if (home->dailyPollResults.size() > 1) {
            if (auto* mark = home->dailyPollResults[1].Get()) mark->SetActive(true);
        }
    }
    if (auto* center = NotificationCenter::Instance.Get()) center->RemoveNotification(todayPole.id, false, false);
    OnlineClients::TrackAttribution("DailyPollAnswered");

    if (vote.Payload) poleAfterAnswer = vote.Payload;
    // Option 4 is kept as 3 from here on. FinishOpenPoll sends selected, so it must be set before
    // that call.
    selected = option - 1;
    engine::Prefs::SetInt(PrefKeys::SelectedPoll, selected);
    engine::Prefs::SetInt(_latestPollIdDone, todayPole.id);
    engine::Prefs::SetInt(_latestChoiceDone, selected);
    if (auto* confirm = confirmPollButton.Get()) confirm->object().SetActive(false);
    if (GameData::myUser && GameData::myUser->data) {
        GameData::myUser->data->lastPollAnswerIndex = selected;
        // The id and the index belong together: TakePartnerAnswerFromRecord uses the index only if
        // the id is today's poll.
        GameData::myUser->data->lastPollId = todayPole.id;
    }
    StoreState(DailyPollState::ShowPollResult);
    voting_ = false;

    FinishOpenPoll(false);
    SaveUserInOrder();

    if (GameData::HasPartner() && GameData::myUser->data->partnerId && api) {
        auto partner = co_await api->GetUser(*GameData::myUser->data->partnerId);
        if (partner.Success && partner.Payload) {
            GameData::myPartner = partner.Payload;
            TakePartnerAnswerFromRecord(*partner.Payload);
        }
    }
    if (selected >= 0 && selected <= 4) {
        if (auto* store = GlobalDataStore::Instance.Get()) {
            store->myAnswer = OptionText(selected + 1);
            store->myAnswerIndex = selected;
        }
    }
    if (auto* page = HomePage::Instance.Get()) page->CheckingStreaks();
    engine::Log::Info("Poll answer by user now increase the xp");
    Shell::AddXPoints(2);
}

engine::Task<void> DailyPollManager::SaveUserInOrder() {
    auto self = co_await engine::Bind(this);
    ++savesInFlight_;
    // One save at a time, in the order they were started.
    const int ticket = nextSaveTicket_++;
    while (ticket != servedSaveTicket_) co_await engine::Yield();
    auto* api = ApiManager::Instance.Get();
    if (api && GameData::myUser) {
        // The user is read when the turn comes, so changes made while waiting are sent too.
        auto saved = co_await api->UpdateUser(*GameData::myUser);
        if (!saved.Success) engine::Log::Warning("[DailyPoll] saving the user record failed");
    }
    // Moves on after a failed or skipped save as well; otherwise the later tickets would wait
    // forever.
    ++servedSaveTicket_;
    --savesInFlight_;
}

engine::Task<void> DailyPollManager::SavesDone() {
    auto self = co_await engine::Bind(this);
    while (savesInFlight_ > 0) co_await engine::Yield();
}
