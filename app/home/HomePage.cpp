#include "app/home/HomePage.h"

#include "app/core/ApiManager.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/LxLocManager.h"
#include "app/home/WaitingManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/json/Plain.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Utf8.h"

HomePage::DataToSave HomePage::DefaultData() {
    DataToSave d;
    d.targetGameDescription = "Today Game";
    d.targetGameTitle = "Play Me";
    d.toDayDailyCheckenQuestion = "Daily poll of today";
    d.toDayDailyCheckenTitle = "daily check in";
    return d;
}

void HomePage::SaveData() { engine::DataFolder::Write(kAppDataPath, engine::json::ToPlainJson(dataToSave)); }

void HomePage::GetSubCat(int iD, std::string /*type*/) { GetSubCatTask(iD); }

engine::Task<void> HomePage::GetSubCatTask(int iD) {
    auto self = co_await engine::Bind(this);
    auto* api = ApiManager::Instance.Get();
    if (!api) co_return;
    auto games = co_await api->GetGamesInSubCategory(iD);
    if (games.Success && games.Payload && !games.Payload->empty()) {
        dataToSave.gameOfTheWeekID = games.Payload->front().id;
        targetID = dataToSave.gameOfTheWeekID;
    }
    SaveData();
}

void HomePage::ClearTodoList() {
    dataToSave.pollDone = false;
    SaveData();
    dataToSave.dailyCheckInDone = false;
    SaveData();
    dataToSave.quizDone = false;
    SaveData();
}

void HomePage::CheckGameOfTheWeekCompletion(int gameId, bool /*fromChat*/) { GameOfTheWeekTask(gameId); }

engine::Task<void> HomePage::GameOfTheWeekTask(int gameId) {
    auto self = co_await engine::Bind(this);
    auto* store = GlobalDataStore::Instance.Get();
    int relation = GameData::myUser && GameData::myUser->data ? GameData::myUser->data->relation : 0;
    bool byMe = false, byPartner = false;
    if (store) {
        byMe = co_await store->UserAnsweredGame(gameId, relation);
        byPartner = co_await store->IsGameCompletedByBoth(gameId);
    }
    dataToSave.gameOfTheWeekDoneByMe = byMe;
    dataToSave.gameOfTheWeekDoneByMyPartner = byPartner;
    for (auto& marker : partnerAnswerGameOfTheWeek) {
        if (auto* m = marker.Get()) m->SetActive(byPartner);
    }
    SaveData();
}

void HomePage::ResetFeatureGameTitle() {
    std::string partner = LxLocManager::text("Game/myPartner");
    if (GameData::myUser && GameData::myUser->data && GameData::myUser->data->partnerId && GameData::myPartner &&
        GameData::myPartner->name) {
        partner = *GameData::myPartner->name;
    }
    std::string text = featureGameQuestion;
    for (auto at = text.find("{Player2}"); at != std::string::npos; at = text.find("{Player2}", at + partner.size())) {
        text.replace(at, 9, partner);
    }
    if (engine::utf8::Utf16Length(text) > 25) text = engine::utf8::Utf16Prefix(text, 25) + " ...";
    if (!featureGameQuestion.empty()) dataToSave.targetGameDescription = text;
    SaveData();
}

void HomePage::InitHomePage(bool fromsettings) { InitTask(fromsettings); }

engine::Task<void> HomePage::InitTask(bool /*fromsettings*/) {
    auto self = co_await engine::Bind(this);
    while (!LandingManager::gamesLoaded) co_await engine::Delay(10);
    ++initCount;
    if (auto* label = greeting.Get()) {
        std::string text = LxLocManager::text("HomePage/goodMorning");
        std::string name = GameData::myUser ? GameData::myUser->name.value_or("") : "";
        if (auto at = text.find("{partner}"); at != std::string::npos) text.replace(at, 9, name);
        label->SetText(text);
    }
    if (auto* waiting = WaitingManager::Instance.Get()) waiting->HideWaiting();
}
