#include "app/daily/DailyCheckIn.h"

#include "app/core/ApiManager.h"
#include "app/core/GameData.h"

void DailyCheckIn::ResetDailyCheckIn() { ResetTask(); }

void DailyCheckIn::StartDailyCheckIn(bool fromTodo) {
    (void)fromTodo;
    isOpen = true;
}

engine::Task<void> DailyCheckIn::ResetTask() {
    auto self = co_await engine::Bind(this);
    auto* api = ApiManager::Instance.Get();
    int relation = GameData::myUser && GameData::myUser->data ? GameData::myUser->data->relation : 0;
    if (api && currentCheckInId != 0 && relation != 0) {
        auto weeks = co_await api->GetDailyCheckInAnswerList(currentCheckInId, relation);
        if (weeks.Success && weeks.Payload && !weeks.Payload->empty()) {
            auto week = weeks.Payload->back();
            week.user1_answer = std::vector<VelmorClass::DailyCheckInAnswer>{};
            week.user2_answer = std::vector<VelmorClass::DailyCheckInAnswer>{};
            auto edited = co_await api->EditDailyCheckInHistory(week);
            (void)edited;
        }
    }
    anseredToday = false;
    selectedMood = 0;
}
