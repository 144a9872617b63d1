// The poll results panel of the dashboard and the "Poll" card sent into the couple's chat.
#include <algorithm>

#include "app/core/ApiManager.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "app/core/PrefKeys.h"
#include "app/core/Shell.h"
#include "app/daily/DailyPollManager.h"
#include "app/daily/RectanglePollEntry.h"
#include "app/home/HomePage.h"
#include "app/home/MainManager.h"
#include "app/kit/LiveChildren.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"

namespace {

// Fills the poll results panel and slides it in, and separately sends the same answers as a chat
// card. OpenPollResultsTask decides whether filling is needed, and pollResults writes the labels
// and builds the bars from GlobalDataStore's answers and DailyPollManager's counts. Bars under
// rectChartParent double as the mark of a filled panel: while one is alive, later openings reuse
// the content.
std::string NoneOr(const std::string& answer, const std::string& none) {
    return answer.empty() || answer == "NO" ? none : answer;
}

}  // namespace

void MainManager::OpenPollResults() { OpenPollResultsTask(); }

engine::Task<void> MainManager::OpenPollResultsTask() {
    auto self = co_await engine::Bind(this);
    if (auto* poll = DailyPollManager::Instance.Get()) {
        if (auto* xp = poll->xpResultScreenText.Get()) {
            if (auto points = Shell::XPoints()) xp->SetText(std::to_string(*points));
        }
    }
    // Two quick openings fill the panel once: the second waits for the first one's filling.
    if (pollResultsFilling_) {
        while (pollResultsFilling_) co_await engine::Yield();
    } else if (auto* chart = rectChartParent.Get(); chart && !LiveChildren::Any(*chart)) {
        // Raised before the wait, so a second opening yields until it drops. pollResults comes
        // back here from its early exits too, and the flag drops after those as well.
        pollResultsFilling_ = true;
        co_await pollResults();
        pollResultsFilling_ = false;
    }
    Shell::DisableNav();
    auto* panel = floatingPollResults.Get();
    if (!panel) co_return;
    // Lets CloseFloating find this panel, whose name, PollResults, takes it down the sliding
    // branch.
    currentfloating = &panel->Rect();
    panel->SetActive(true);
    engine::Tween::MoveY(panel->Rect(), 0, 0.2).SetTarget(*panel).OnComplete([] {
        if (auto* home = HomePage::Instance.Get()) {
            home->EnablePopUpBG();
        }
    });
}

engine::Task<void> MainManager::pollResults() {
    auto self = co_await engine::Bind(this);
    auto* api = ApiManager::Instance.Get();
    auto* poll = DailyPollManager::Instance.Get();
    if (!api || !poll) co_return;
    // Today's poll as the poll panel shows it (the weekday's poll of the remote configuration).
    auto today = co_await api->GetPoll(poll->todayPole.id);
    // Leaving before any bar exists keeps the chart empty, which makes the next opening try again.
    if (!today.Success || !today.Payload) co_return;
    auto* store = GlobalDataStore::Instance.Get();
    if (auto* t = theQuestion.Get()) t->SetText(DailyPollManager::GetLoc(today.Payload->title_loc, GlobalDataStore::AppLanguage));
    if (auto* t = clientName.Get()) t->SetText(GameData::myUser ? GameData::myUser->name.value_or("") : "");
    if (auto* t = partnerName.Get()) t->SetText(GameData::myPartner ? GameData::myPartner->name.value_or("") : "");
    engine::Log::Info("get answers!");
    const std::string none = LxLocManager::text("DailyPoll/noAnswer");
    if (store) {
        if (auto* t = clientAnswer.Get()) t->SetText(store->myAnswer);
        if (auto* t = partnerAnswer.Get()) t->SetText(store->myPartnerAnswer);
        // An empty bonus answer and the literal NO both show the no-answer text; the poll options
        // above are shown as stored.
        if (auto* t = clientBonius.Get()) t->SetText(NoneOr(store->myBoniusAnswer, none));
        if (auto* t = partnerBonius.Get()) t->SetText(NoneOr(store->myPartnerBoniusAnswer, none));
    }
    const int selected = engine::Prefs::GetInt(PrefKeys::SelectedPoll, 0);
    auto* chart = rectChartParent.Get();
    if (!chart) co_return;
    poll->selected = selected;
    int n = 0;
    // Only the number of texts found is kept, and the bars then run from 1 to n, so filled options
    // must come before missing ones: three texts give bars 1 to 3.
    for (int option = 1; option <= 5; ++option) n += poll->OptionText(option) != "Loc not found" ? 1 : 0;
    // Counts only grow: each bar takes the larger of the poll just read and the poll as this
    // phone's vote returned it, so neither a vote just cast nor a later one shows as 0 %.
    const auto& answered = poll->CurrentCounts();
    int counts[5] = {};
    int sum = 0;
    for (int option = 1; option <= 5; ++option) {
        counts[option - 1] = std::max(DailyPollManager::VotesOf(*today.Payload, option),
                                      DailyPollManager::VotesOf(answered, option));
        sum += counts[option - 1];
    }
    if (LiveChildren::Any(*chart)) co_return;
    for (int option = 1; option <= n; ++option) {
        // With merged counts 4, 1 and 0 the sum is 5, giving fills of 0.8, 0.2 and 0; with no
        // votes at all the test avoids dividing by zero.
        float fill = sum > 0 ? static_cast<float>(counts[option - 1]) / static_cast<float>(sum) : 0.f;
        auto& bar = poll->chartEntry(*chart);
        bar.object().SetName("piechart");
        // `selected` counts from 0 and options from 1: a stored 1 marks option 2. The bar gets
        // both percent and fraction, such as 80 and 0.8.
        bar.InitResult(fill * 100, fill, poll->OptionText(option), selected == option - 1);
    }
}

// Needs the poll and the service; without the store the card still goes out, with blank answers
// and indexes of 0. An empty question is only logged and does not stop the sending.
void MainManager::SendJsonToChat() {
    auto* poll = DailyPollManager::Instance.Get();
    auto* store = GlobalDataStore::Instance.Get();
    auto* api = ApiManager::Instance.Get();
    if (!poll || !api) return;
    if (poll->currentPollQusetion.empty()) engine::Log::Info("DialyPoll in null!");
    engine::Log::Info("Sending after wait !");
    std::string json = engine::json::ToPlainJson(poll->todayPoleJson);
    engine::Log::Debug("list of answres json: {}", json);
    std::string myAnswer, partnerAnswer, myBonus, partnerBonus;
    int myIndex = 0, partnerIndex = 0;
    if (store) {
        myAnswer = store->myAnswer, partnerAnswer = store->myPartnerAnswer;
        myBonus = store->myBoniusAnswer, partnerBonus = store->myPartnerBoniusAnswer;
        myIndex = store->myAnswerIndex, partnerIndex = store->myPartnerAnswerIndex;
    }
    api->SendJsonToChat(GameData::myUser ? GameData::myUser->id : 0, "Poll", "DAILY POLL", poll->currentPollBonus,
                        poll->currentPollQusetion, myAnswer, partnerAnswer, myIndex, partnerIndex, myBonus,
                        partnerBonus, poll->currentPollDate, json);
}
