// The reset of today's poll after a new pairing.
#include "app/core/ApiManager.h"
#include "app/core/EconomyServices.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/daily/DailyPollManager.h"
#include "app/kit/LiveChildren.h"
#include "app/home/HomePage.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

// Reopens the day's poll in two stages. ResetDailyPoll starts ResetPollTask, which first
// overwrites the user's entry under the old relation with a cleared one, and only when the service
// accepts that does it reset the local state, prefs, option rows and result bars. The user record
// is saved last, through the same queue as the vote's save.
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
        // lastPollAnswerIndex can keep its old value, since TakePartnerAnswerFromRecord ignores it
        // once lastPollId differs from the day's poll.
        GameData::myUser->data->lastPollId = 0;
        SaveUserInOrder();
    }
}
