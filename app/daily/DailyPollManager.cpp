#include "app/daily/DailyPollManager.h"

#include "app/core/ApiManager.h"
#include "app/core/GameData.h"
#include "app/core/PrefKeys.h"
#include "engine/storage/Prefs.h"

void DailyPollManager::ResetDailyPoll(int myOldRelationID, int /*targetRelationID*/) { ResetPollTask(myOldRelationID); }

engine::Task<void> DailyPollManager::ResetPollTask(int myOldRelationID) {
    auto self = co_await engine::Bind(this);
    auto* api = ApiManager::Instance.Get();
    if (!api) co_return;
    AnswerOpenPoll placeholder;
    placeholder.pole = todayPollId;
    placeholder.relation = myOldRelationID;
    placeholder.answer = -1;
    placeholder.text = "blah";
    auto posted = co_await api->UpdateOpenPoll(placeholder);
    if (!posted.Success) co_return;
    pollState = 0;
    engine::Prefs::SetInt(PrefKeys::LatestPollIdDone, -1);
    ResetOptions();
    if (GameData::myUser && GameData::myUser->data) {
        GameData::myUser->data->lastPollId = 0;
        auto saved = co_await api->UpdateUser(*GameData::myUser);
        (void)saved;
    }
}

void DailyPollManager::ResetOptions() {
    for (auto& highlight : optionHighlights) {
        if (auto* h = highlight.Get()) h->SetActive(false);
    }
    if (auto* confirm = confirmButton.Get()) confirm->SetInteractable(false);
}

engine::Task<void> DailyPollManager::SetupTodayPoll() { co_return; }
