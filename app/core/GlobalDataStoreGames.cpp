// Opening a game by id and the replay reminders of the home notification list.
#include "app/core/ApiManager.h"
#include "app/core/DateText.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/games/MakingGameManager.h"
#include "app/games/PackManager.h"
#include "app/home/HomePage.h"
#include "app/home/MainManager.h"
#include "app/home/NotificationCenter.h"
#include "app/home/UIManager.h"
#include "app/home/WaitingManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"

void GlobalDataStore::GoToGame(int gameId, bool forceReplay) { GoToGameTask(gameId, forceReplay); }

namespace {

// A game that cannot be fetched leaves the screen as it was rather than under the overlay.
void HideWaitingAfterFailure(int gameId) {
    engine::Log::Warning("game {} could not be opened", gameId);
    if (auto* waiting = WaitingManager::Instance.Get()) waiting->HideWaiting();
}

}  // namespace

engine::Task<void> GlobalDataStore::GoToGameTask(int gameId, bool forceReplay) {
    auto self = co_await engine::Bind(this);
    if (!GameData::HasPartner()) {
        engine::Log::Info("Categories no partner, can't playing the game");
        if (auto* ui = UIManager::Instance.Get()) {
            ui->OpenPairingLanding();
            ui->OpenSplashForPairing();
        }
        co_return;
    }
    if (auto* home = HomePage::Instance.Get(); home && home->targetID == gameId) {
        LudraAnalyticsManager::Send("featured", "open", LandingManager::GetEventNormalParameters());
    }
    if (auto* waiting = WaitingManager::Instance.Get()) waiting->ShowWaiting(true);
    if (auto* packs = PackManager::Instance.Get()) {
        if (auto* container = packs->packTopicContainer.Get()) container->SetActive(false);
    }
    if (auto* game = MakingGameManager::Instance.Get()) game->object().SetActive(false);

    auto* api = ApiManager::Instance.Get();
    if (!api) co_return;
    auto game = co_await api->GetGame(gameId);
    if (!game.Success || !game.Payload) {
        HideWaitingAfterFailure(gameId);
        co_return;
    }
    auto topic = co_await api->SubCategoryDetail(game.Payload->subCategory);
    if (!topic.Success || !topic.Payload) {
        HideWaitingAfterFailure(gameId);
        co_return;
    }

    VelmorClass::LocalizedGame_main descriptor;
    descriptor.id = game.Payload->id;
    descriptor.title_loc = topic.Payload->title_loc;
    descriptor.type = GameTypeName(GetGameTypeFromNumber(game.Payload->type));
    descriptor.text_loc = game.Payload->content;
    descriptor.mainCat = game.Payload->subCategory;
    descriptor.icon = topic.Payload->iconName;
    if (auto* packs = PackManager::Instance.Get())
        packs->OpenGameScreen(std::move(descriptor), true, forceReplay, false);
}

std::string GlobalDataStore::GameColor(int gameId) {
    for (const auto& game : GameData::allGames) {
        if (game.id != gameId) continue;
        for (const auto& topic : GameData::packCategories) {
            if (topic.id != game.subCategory) continue;
            int index = topic.mainCategory - 1;
            if (index < 0 || index >= static_cast<int>(GameData::mainPackCategories.size())) {
                engine::Log::Warning("topic {} names main category {}, which does not exist", topic.id,
                                     topic.mainCategory);
                return "";
            }
            return GameData::mainPackCategories[static_cast<size_t>(index)].darkColor.value_or("");
        }
        return "";
    }
    return "";
}

void GlobalDataStore::GameReminderNotification(VelmorClass::LocalizedGame_main targetTopic, int daysToAdd) {
    GameReminderTask(std::move(targetTopic), daysToAdd);
}

engine::Task<void> GlobalDataStore::GameReminderTask(VelmorClass::LocalizedGame_main targetTopic,
                                                     int daysToAdd) {
    auto self = co_await engine::Bind(this);
    if (!MainManager::replayGames.isActive) {
        engine::Log::Info(
            "[Replay Notif] can't create reminder notification because the remote config is not active");
        co_return;
    }
    engine::Log::Info("[Replay Notif] Delete Notif with game id: {} if exist.", targetTopic.id);
    int64_t messageId = 0;
    if (auto* center = NotificationCenter::Instance.Get()) {
        messageId = co_await center->RemoveNotification(targetTopic.id, true, false);
    }
    engine::Log::Info("[Replay Notif] after deleted the old we start to add new one!");

    std::vector<MainManager::LocalizedStringDictionary> title;
    if (targetTopic.text_loc && !targetTopic.text_loc->empty() && targetTopic.text_loc->front()) {
        auto texts = ConvertToDictionary(*targetTopic.text_loc->front());
        for (const char* language : kLanguages) title.push_back({language, texts[language]});
    } else {
        engine::Log::Warning("[Replay Notif] game {} has no question to title the reminder", targetTopic.id);
    }
    engine::Log::Info("[Replay Notif] adding Reminder For Reply Game with id: {}", targetTopic.id);

    NotificationCenter::Notification row;
    row.notificationType = targetTopic.type;
    row.notificationTitle = std::move(title);
    row.isReplay = true;
    row.notificationIcon = targetTopic.icon;
    row.notificationColor = GameColor(targetTopic.id);
    row.notificationDate = DateText::NowLocal();
    row.messageId = messageId;
    row.notificationGameId = targetTopic.id;
    row.showAt = DateText::LocalDay(daysToAdd);
    row.doneByUser = false;
    row.relationID = GameData::myUser && GameData::myUser->data ? GameData::myUser->data->relation : 0;
    if (auto* center = NotificationCenter::Instance.Get()) center->AddNotification(std::move(row));
}

engine::Task<bool> GlobalDataStore::UserAnsweredGame(int topicId, int relation) {
    auto* api = ApiManager::Instance.Get();
    if (!api) co_return false;
    auto list = co_await api->GetQuizAnswerList(topicId, relation);
    co_return list.Success&& list.Payload && !list.Payload->empty();
}

engine::Task<bool> GlobalDataStore::IsGameCompletedByBoth(int gameId) {
    auto* api = ApiManager::Instance.Get();
    if (!api) co_return false;
    auto list = co_await api->GetQuizAnswerList(gameId, 0);
    if (!list.Success || !list.Payload || list.Payload->empty()) co_return false;
    const auto& first = list.Payload->front();
    co_return first.user1_answer && !first.user1_answer->empty() && first.user2_answer &&
        !first.user2_answer->empty();
}
