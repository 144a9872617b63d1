// The reset after a new pairing, the "Poll" card shared into the couple's chat, and the tutorial.
#include "app/core/ApiManager.h"
#include "app/core/EconomyServices.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/Shell.h"
#include "app/daily/DailyPollManager.h"
#include "app/home/HomePage.h"
#include "app/home/MainManager.h"
#include "app/home/UIManager.h"
#include "app/kit/LiveChildren.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

void DailyPollManager::ResetDailyPoll(int myOldRelationID) { ResetPollTask(myOldRelationID); }

engine::Task<void> DailyPollManager::ResetPollTask(int myOldRelationID) {
    auto self = co_await engine::Bind(this);
    auto* config = EconomyServices::Instance.Get();
    auto pollId = config ? config->GetRemoteWeekdayEntry("poleIds", GlobalDataStore::ToDayDate()) : std::nullopt;
    auto* api = ApiManager::Instance.Get();
    if (!pollId || !api) co_return;
    AnswerOpenPoll placeholder;
    placeholder.pole = *pollId;
    placeholder.relation = myOldRelationID;
    placeholder.user = GameData::myUser ? GameData::myUser->id : 0;
    placeholder.answer = -1;
    placeholder.text = "blah";
    auto posted = co_await api->UpdateOpenPoll(placeholder);
    if (!posted.Success) co_return;
    currentPollState = DailyPollState::ShowPoll;
    engine::Prefs::SetInt(_latestPollIdDone, -1);
    if (auto* home = HomePage::Instance.Get()) home->CheckDailyPollCheckMarks(true);
    ResetOptions();
    if (auto* chart = rectChartParentResult.Get()) LiveChildren::DestroyAll(*chart);
    engine::Log::Info("[Daily Poll] reseted!");
    if (GameData::myUser && GameData::myUser->data) {
        GameData::myUser->data->lastPollId = 0;
        SaveUserInOrder();
    }
}

void DailyPollManager::CompletePollJson() {
    const auto& poll = CurrentCounts();
    todayPoleJson.result1 = poll.result1;
    todayPoleJson.result2 = poll.result2;
    todayPoleJson.result3 = poll.result3;
    todayPoleJson.result4 = poll.result4;
    todayPoleJson.result5 = poll.result5;
    todayPoleJson.dateStart = poll.dateStart;
    todayPoleJson.dateEnd = poll.dateEnd;
}

engine::Task<void> DailyPollManager::SendNotification() {
    auto self = co_await engine::Bind(this);
    engine::Log::Info("sending watting!");
    co_await engine::Delay(5000);
    if (!GameData::HasPartner()) co_return;
    CompletePollJson();
    if (auto* main = MainManager::Instance.Get()) main->SendJsonToChat();
}

engine::Task<void> DailyPollManager::SendNotificationThenGoToChat(std::string from) {
    auto self = co_await engine::Bind(this);
    co_await engine::Delay(100);
    engine::Log::Info("[DailyPoll] Send Bonus!");
    LudraAnalyticsManager::Send("dailypoll", "nudge", Shell::GetEventNormalParameters());
    if (!GameData::HasPartner()) co_return;
    CompletePollJson();
    if (auto* main = MainManager::Instance.Get()) {
        // The chat that opens next asks for the review itself, so closing the poll asks for none.
        main->CloseFloating("Bonus");
        main->SendJsonToChat();
    }
    if (auto* ui = UIManager::Instance.Get()) ui->CreateChatPanel(0.5f, from.empty() ? "Poll" : "PollBonus");
}

void DailyPollManager::SendNotificationToChat() { SendNotification(); }

void DailyPollManager::CloseTutorial(bool value) {
    engine::Log::Error("Tut!");
    if (auto* tutorial = tutorialCanvas.Get()) tutorial->SetActive(value);
}
