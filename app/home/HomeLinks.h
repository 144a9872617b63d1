#pragma once
// The home tab's calls into the dashboard, the notification list and the game screens, in one
// place: each goes to its owner's member, and does nothing while that owner does not exist (a
// home tab built without its dashboard).
#include <memory>
#include <string>

#include "engine/media/Sprite.h"

namespace HomeLinks {

// The pack and game panel at (0, 0), for a game opened from the home tab.
void OpenPackPanel();
// Opens game `gameId` (not as a replay).
void GoToGame(int gameId);
// The dashboard's poll panel and check-in panel.
void OpenPoll();
void OpenDailyCheckIn();
// The dashboard's header: greeting, avatars and level badge.
void SetupHeader();
// Replay reminders for every game the couple has completed.
void RemindOfCompletedGames();
// The home notification list reloads its file and rows.
void ReloadNotifications();
// The dashboard's test label: the user's id, the platform, the build and the user's slot.
void ShowTestingInfo();
// The dashboard's level badge (MainManager::item1Normal): the level's name and its picture.
void ShowLevelBadge(const std::string& name, std::shared_ptr<engine::media::Sprite> picture);

}  // namespace HomeLinks
