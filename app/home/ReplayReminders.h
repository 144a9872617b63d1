#pragma once
// The replay reminders of the home notification list: a played game comes back as a row due some
// days later (GlobalDataStore::GameReminderNotification is the entry point).
#include "app/core/VelmorClass.h"
#include "engine/core/Task.h"

class GlobalDataStore;

class ReplayReminders {
  public:
    // Fire-and-forget, bound to `store`. While the remote replays are on, drops the game's row of
    // the notification list and adds a replay row for it, due on today + `daysToAdd`.
    static void GameReminderNotification(GlobalDataStore& store, VelmorClass::LocalizedGame_main targetTopic,
                                         int daysToAdd);

  private:
    static engine::Task<void> GameReminderTask(GlobalDataStore* store, VelmorClass::LocalizedGame_main targetTopic,
                                               int daysToAdd);
};
