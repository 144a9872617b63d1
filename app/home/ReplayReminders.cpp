/*
 * Replaces a game's row in the notification list with a replay row due later. The work runs as a
 * coroutine: it checks the remote switch, waits for the old row's removal, builds the titles from
 * the game's first question and hands over the new row, which carries on the id that the removal
 * returned.
 */
#include "app/home/ReplayReminders.h"

#include "app/core/DateText.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/home/MainManager.h"
#include "app/home/NotificationCenter.h"
#include "engine/core/Log.h"

void ReplayReminders::GameReminderNotification(GlobalDataStore& store, VelmorClass::LocalizedGame_main targetTopic,
                                               int daysToAdd) {
    GameReminderTask(&store, std::move(targetTopic), daysToAdd);
}

// The topic is taken by value so that the coroutine owns it across its suspensions, after the
// caller's own copy may be gone.
engine::Task<void> ReplayReminders::GameReminderTask(GlobalDataStore* store,
                                                     VelmorClass::LocalizedGame_main targetTopic, int daysToAdd) {
    auto self = co_await engine::Bind(store);
    if (!MainManager::replayGames.isActive) {
        engine::Log::Info(
            "[Replay Notif] can't create reminder notification because the remote config is not active");
        co_return;
    }
    engine::Log::Info("[Replay Notif] Delete Notif with game id: {} if exist.", targetTopic.id);
    // Stays 0 when there is no notification centre to ask.
    int64_t messageId = 0;
    if (auto* center = NotificationCenter::Instance.Get()) {
        // Awaited before the new row is added: both rows carry the same game id, so a removal
        // running late could take the new one.
        messageId = co_await center->RemoveNotification(targetTopic.id, true, false);
    }
    engine::Log::Info("[Replay Notif] after deleted the old we start to add new one!");

    std::vector<MainManager::LocalizedStringDictionary> title;
    // Checks in turn that the list exists, has an entry and that the first entry isn't null;
    // otherwise the reminder is still added, with an empty title.
    if (targetTopic.text_loc && !targetTopic.text_loc->empty() && targetTopic.text_loc->front()) {
        auto texts = GlobalDataStore::ConvertToDictionary(*targetTopic.text_loc->front());
        for (const char* language : GlobalDataStore::kLanguages) title.push_back({language, texts[language]});
    } else {
        engine::Log::Warning("[Replay Notif] game {} has no question to title the reminder", targetTopic.id);
    }
    engine::Log::Info("[Replay Notif] adding Reminder For Reply Game with id: {}", targetTopic.id);

    NotificationCenter::Notification row;
    row.notificationType = targetTopic.type.value_or("");
    row.notificationTitle = std::move(title);
    row.isReplay = true;
    row.notificationIcon = targetTopic.icon.value_or("");
    row.notificationColor = GlobalDataStore::GameColor(targetTopic.id);
    row.notificationDate = DateText::GeneralNow();
    row.messageId = messageId;
    row.notificationGameId = targetTopic.id;
    // The row is dated now but shown later: with daysToAdd 3, showAt is the local day three days
    // ahead.
    row.showAt = DateText::LocalDay(daysToAdd);
    row.doneByUser = false;
    row.relationID = GameData::myUser && GameData::myUser->data ? GameData::myUser->data->relation : 0;
    // Looked up again because the centre may have gone during the wait; without one the row is
    // dropped.
    if (auto* center = NotificationCenter::Instance.Get()) center->AddNotification(std::move(row));
}
