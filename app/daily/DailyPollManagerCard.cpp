// The "Poll" card shared into the couple's chat: after a vote or a bonus answer, and the nudge
// that also opens the chat.
#include "app/core/GameData.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/Shell.h"
#include "app/daily/DailyPollManager.h"
#include "app/home/MainManager.h"
#include "app/home/UIManager.h"
#include "engine/core/Log.h"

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
